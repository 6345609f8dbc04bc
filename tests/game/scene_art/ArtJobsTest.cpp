// The art made a few jobs a frame (as a browser front end makes it behind the splash), or on
// background threads into placeholders registered at once, is the art RegisterAll makes at
// once on threads: the same names, sizes, pixels and samples.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CatalogueFile.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"
#include "game/scene/art/Art.h"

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
