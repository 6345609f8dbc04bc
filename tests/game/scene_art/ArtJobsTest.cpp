// The art made a few jobs a frame (as a browser front end makes it behind the splash) is the
// art RegisterAll makes at once on threads: the same names, pixels and samples.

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

}  // namespace
