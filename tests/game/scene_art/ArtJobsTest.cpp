// The art made a few jobs a frame (as a browser front end makes it behind the splash), or on
// background threads into placeholders registered at once, is the art RegisterAll makes at
// once on threads: the same names, sizes, pixels and samples.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "CatalogueFile.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "game/scene/art/Art.h"
#include "support/LoopbackHttpServer.h"

namespace {

TEST(ArtJobs, AFewAFrameMakeWhatRegisterAllMakes) {
    const art::ArtFacts facts = arttest::FactsFromCatalogue();
    eng::AssetRegistry atOnce;
    art::RegisterAll(atOnce, facts);

    eng::AssetRegistry stepped;
    art::ArtJobs art(facts);
    eng::JobList& jobs = art.Jobs();
    ASSERT_GT(jobs.Count(), 10u);
    int frames = 0;
    float progress = 0;
    while (!jobs.RunSome(3)) {
        ++frames;
        EXPECT_GT(jobs.Progress(), progress);  // the splash's bar only moves on
        progress = jobs.Progress();
        EXPECT_TRUE(stepped.TextureNames().empty());  // nothing is registered early
    }
    EXPECT_EQ(frames, static_cast<int>((jobs.Count() + 2) / 3) - 1);
    art.Register(stepped);

    EXPECT_EQ(stepped.TextureNames(), atOnce.TextureNames());
    EXPECT_EQ(stepped.SpriteNames(), atOnce.SpriteNames());
    EXPECT_EQ(stepped.MeshNames(), atOnce.MeshNames());
    EXPECT_EQ(stepped.AudioClipNames(), atOnce.AudioClipNames());
    EXPECT_EQ(stepped.AnimationClipNames(), atOnce.AnimationClipNames());
    for (const std::string& name : atOnce.TextureNames()) {
        auto a = atOnce.FindTexture(name), b = stepped.FindTexture(name);
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(a->pixels, b->pixels) << name;
    }
    for (const std::string& name : atOnce.AudioClipNames()) {
        auto a = atOnce.FindAudioClip(name), b = stepped.FindAudioClip(name);
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(a->samples, b->samples) << name;
    }
}

// A front end that stops stepping part way still gets everything from Register.
TEST(ArtJobs, RegisterRunsWhatIsLeft) {
    const art::ArtFacts facts = arttest::FactsFromCatalogue();
    eng::AssetRegistry atOnce, partly;
    art::RegisterAll(atOnce, facts);
    art::ArtJobs art(facts);
    art.Jobs().RunSome(5);
    EXPECT_FALSE(art.Jobs().Done());
    art.Register(partly);
    EXPECT_TRUE(art.Jobs().Done());
    EXPECT_EQ(partly.TextureNames(), atOnce.TextureNames());
    EXPECT_EQ(partly.AudioClipNames(), atOnce.AudioClipNames());
}

// Behind the splash: everything is registered at once, the splash's pictures already painted
// and the rest pending at their final size; each frame's Collect fills the same objects in.
TEST(ArtJobs, PlaceholdersBehindTheSplashBecomeWhatRegisterAllMakes) {
    const art::ArtFacts facts = arttest::FactsFromCatalogue();
    eng::AssetRegistry atOnce, early;
    art::RegisterAll(atOnce, facts);
    art::ArtJobs art(facts);
    art.RegisterEarly(early);
    EXPECT_EQ(art.Jobs().Finished(), 0u);  // nothing is painted to register it
    art.WaitForSplash();
    EXPECT_EQ(art.Jobs().Finished(), 3u);  // the splash, its track and its fill alone
    EXPECT_EQ(early.TextureNames(), atOnce.TextureNames());
    EXPECT_EQ(early.SpriteNames(), atOnce.SpriteNames());
    EXPECT_EQ(early.MeshNames(), atOnce.MeshNames());
    EXPECT_EQ(early.AudioClipNames(), atOnce.AudioClipNames());
    EXPECT_EQ(early.AnimationClipNames(), atOnce.AnimationClipNames());
    EXPECT_LT(early.Made(), 0.1f);
    std::vector<std::shared_ptr<const eng::Texture>> first;
    size_t pending = 0;
    for (const std::string& name : atOnce.TextureNames()) {
        auto t = early.FindTexture(name);
        const bool splash = name.starts_with("Splash/");
        EXPECT_EQ(t->pending, !splash) << name;
        EXPECT_EQ(t->Valid(), splash) << name;
        pending += t->pending;
        first.push_back(t);
    }
    EXPECT_GT(pending, 40u);
    for (const std::string& name : atOnce.SpriteNames())
        EXPECT_EQ(early.FindSprite(name)->Size(), atOnce.FindSprite(name)->Size()) << name;

    float made = early.Made();
    while (!art.Jobs().RunSome(4)) {
        EXPECT_FALSE(art.Collect());
        EXPECT_GT(early.Made(), made);  // the bar only moves on
        made = early.Made();
    }
    EXPECT_TRUE(art.Collect());
    EXPECT_FLOAT_EQ(early.Made(), 1.0f);
    EXPECT_FLOAT_EQ(art.Made(), 1.0f);
    size_t i = 0;
    for (const std::string& name : atOnce.TextureNames()) {
        auto a = atOnce.FindTexture(name), b = early.FindTexture(name);
        EXPECT_EQ(b, first[i++]) << name;  // the same object the scene was built with
        EXPECT_FALSE(b->pending) << name;
        EXPECT_EQ(b->pixels, a->pixels) << name;
        EXPECT_EQ(b->smooth, a->smooth) << name;
        EXPECT_GT(b->revision, a->revision) << name;  // a renderer takes the pixels anew
    }
    for (const std::string& name : atOnce.AudioClipNames()) {
        auto a = atOnce.FindAudioClip(name), b = early.FindAudioClip(name);
        EXPECT_EQ(b->samples, a->samples) << name;
        EXPECT_EQ(b->sampleRate, a->sampleRate) << name;
        EXPECT_FLOAT_EQ(b->Length(), a->Length()) << name;
    }
}

// On threads in the background, and Register (a front end that stops waiting) finishes it.
TEST(ArtJobs, BackgroundThreadsThenRegisterFinishEverything) {
    const art::ArtFacts facts = arttest::FactsFromCatalogue();
    eng::AssetRegistry atOnce, early;
    art::RegisterAll(atOnce, facts);
    art::ArtJobs art(facts);
    art.Jobs().Start(2);
    art.RegisterEarly(early);
    art.Collect();
    art.Register(early);
    EXPECT_TRUE(art.Collect());
    for (const std::string& name : atOnce.TextureNames())
        EXPECT_EQ(early.FindTexture(name)->pixels, atOnce.FindTexture(name)->pixels) << name;
    for (const std::string& name : atOnce.AudioClipNames())
        EXPECT_EQ(early.FindAudioClip(name)->samples, atOnce.FindAudioClip(name)->samples) << name;
}

}  // namespace

namespace {

// Every picture and sound of two registries, bit for bit.
void ExpectSameArt(eng::AssetRegistry& a, eng::AssetRegistry& b) {
    ASSERT_EQ(a.TextureNames(), b.TextureNames());
    ASSERT_EQ(a.AudioClipNames(), b.AudioClipNames());
    for (const std::string& name : a.TextureNames()) {
        auto x = a.FindTexture(name), y = b.FindTexture(name);
        EXPECT_EQ(x->pixels, y->pixels) << name;
        EXPECT_EQ(x->width, y->width) << name;
        EXPECT_EQ(x->smooth, y->smooth) << name;
    }
    for (const std::string& name : a.AudioClipNames())
        EXPECT_EQ(a.FindAudioClip(name)->samples, b.FindAudioClip(name)->samples) << name;
}

// A cold start fills the cache, a warm one takes everything from it, behind the splash or
// before the scene, and both give the pixels and samples made fresh.
TEST(ArtJobs, ColdAndWarmCacheStartsGiveTheSameArt) {
    const art::ArtFacts facts = arttest::FactsFromCatalogue();
    test::TempDir dir;
    eng::AssetRegistry fresh, cold, warm, warmEarly;
    art::RegisterAll(fresh, facts);
    {
        art::ArtJobs jobs(facts, eng::ArtCache(dir.Path(), art::GeneratorVersion()));
        jobs.Register(cold);
        EXPECT_EQ(jobs.Cache().hits, 0u);
        EXPECT_GT(jobs.Cache().made, 60u);
        EXPECT_EQ(jobs.Cache().notes, 0u);
    }
    {
        art::ArtJobs jobs(facts, eng::ArtCache(dir.Path(), art::GeneratorVersion()));
        jobs.Register(warm);
        EXPECT_EQ(jobs.Cache().made, 0u);
        EXPECT_GT(jobs.Cache().hits, 60u);
    }
    {
        art::ArtJobs jobs(facts, eng::ArtCache(dir.Path(), art::GeneratorVersion()));
        jobs.Jobs().Start(2);
        jobs.RegisterEarly(warmEarly);
        jobs.Finish();
        EXPECT_EQ(jobs.Cache().made, 0u);
    }
    ExpectSameArt(fresh, cold);
    ExpectSameArt(fresh, warm);
    ExpectSameArt(fresh, warmEarly);
}

// A damaged file is named and painted again (then kept whole); another generator version
// makes every file stale, and they are all made again without a word.
TEST(ArtJobs, ADamagedFileOrANewVersionIsMadeAgain) {
    const art::ArtFacts facts = arttest::FactsFromCatalogue();
    test::TempDir dir;
    eng::AssetRegistry fresh, spoiled, bumped;
    art::RegisterAll(fresh, facts);
    const uint64_t version = art::GeneratorVersion();
    { art::ArtJobs(facts, eng::ArtCache(dir.Path(), version)).Register(spoiled); }
    const eng::ArtCache cache(dir.Path(), version);
    const std::string path = cache.PathFor("picture/UI/Panel/512x384/");
    ASSERT_TRUE(std::filesystem::exists(path));
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 100);

    eng::LogCapture log;
    {
        art::ArtJobs jobs(facts, eng::ArtCache(dir.Path(), version));
        jobs.Register(spoiled);
        EXPECT_EQ(jobs.Cache().made, 1u);
        EXPECT_EQ(jobs.Cache().notes, 1u);
    }
    EXPECT_TRUE(log.Contains("'UI/Panel' in the art cache holds"));
    EXPECT_TRUE(log.Contains("painted again"));
    ExpectSameArt(fresh, spoiled);
    {
        art::ArtJobs jobs(facts, eng::ArtCache(dir.Path(), version));
        jobs.Register(spoiled);
        EXPECT_EQ(jobs.Cache().made, 0u);  // kept whole the second time
    }

    log.Clear();
    {
        art::ArtJobs jobs(facts, eng::ArtCache(dir.Path(), version + 1));
        jobs.Register(bumped);
        EXPECT_EQ(jobs.Cache().hits, 0u);
        EXPECT_EQ(jobs.Cache().notes, 0u);
    }
    EXPECT_TRUE(log.Lines().empty());
    ExpectSameArt(fresh, bumped);
}

}  // namespace

namespace {

// A run that draws nothing gets every name at its size, and the sounds whole, with no pixels.
TEST(ArtJobs, SizesOnlyRegistersEveryPictureUnpaintedAndTheSoundsWhole) {
    const art::ArtFacts facts = arttest::FactsFromCatalogue();
    eng::AssetRegistry atOnce, sized;
    art::RegisterAll(atOnce, facts);
    art::ArtJobs jobs(facts, {}, art::ArtJobs::Paint::SizesOnly);
    EXPECT_EQ(jobs.Jobs().Count(), atOnce.AudioClipNames().size());
    jobs.Register(sized);
    EXPECT_EQ(sized.TextureNames(), atOnce.TextureNames());
    EXPECT_EQ(sized.SpriteNames(), atOnce.SpriteNames());
    EXPECT_EQ(sized.MeshNames(), atOnce.MeshNames());
    EXPECT_EQ(sized.AnimationClipNames(), atOnce.AnimationClipNames());
    for (const std::string& name : atOnce.TextureNames()) {
        auto a = atOnce.FindTexture(name), b = sized.FindTexture(name);
        EXPECT_EQ(b->width, a->width) << name;
        EXPECT_EQ(b->height, a->height) << name;
        EXPECT_TRUE(b->pixels.empty()) << name;
    }
    for (const std::string& name : atOnce.SpriteNames())
        EXPECT_EQ(sized.FindSprite(name)->Size(), atOnce.FindSprite(name)->Size()) << name;
    for (const std::string& name : atOnce.AudioClipNames())
        EXPECT_EQ(sized.FindAudioClip(name)->samples, atOnce.FindAudioClip(name)->samples) << name;
}

}  // namespace
