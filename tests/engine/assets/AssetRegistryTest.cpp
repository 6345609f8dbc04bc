// The asset registry: named assets come back as added; unknown names give a placeholder and one
// log line naming the caller; each engine has its own registry.

#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"

// Comparing raw pointers proves that the registry hands out the very object it was given, not a
// copy.
TEST(AssetRegistry, ReturnsWhatWasAddedAndReplacesByName) {
    test::TestWorld world;
    // The registry belongs to the current engine, so the world has to exist before this call.
    auto& assets = eng::AssetRegistry::Current();
    auto box = eng::Mesh::Box();
    auto clip = eng::AudioClip::Silence("Click", 0.2f);
    assets.AddMesh("Bench", box);
    assets.AddAudioClip("Click", clip);
    EXPECT_EQ(assets.GetMesh("Bench", "test").get(), box.get());
    EXPECT_EQ(assets.GetAudioClip("Click", "test").get(), clip.get());

    auto other = eng::Mesh::Sphere();
    assets.AddMesh("Bench", other);
    EXPECT_EQ(assets.FindMesh("Bench").get(), other.get());
    // Adding under a used name replaces the entry; the name is not listed twice.
    EXPECT_EQ(assets.MeshNames(), std::vector<std::string>{"Bench"});
}

TEST(AssetRegistry, UnknownNamesGiveAPlaceholderAndOneLineNamingTheCaller) {
    test::TestWorld world;
    auto& assets = eng::AssetRegistry::Current();
    eng::LogCapture log;

    struct Case {
        const char* kind;
        bool gotSomething;
    };
    // The lookups run while this array is being filled, in the order written, as a braced list
    // guarantees. The log capture must therefore exist already, and the lines below follow the
    // same order.
    const Case cases[] = {
        {"mesh", assets.GetMesh("Vice", "Workshop::Build") != nullptr},
        {"texture", assets.GetTexture("Wood", "Workshop::Build") != nullptr},
        {"sprite", assets.GetSprite("Flag", "Workshop::Build") != nullptr},
        {"audio clip", assets.GetAudioClip("Bang", "Workshop::Build") != nullptr},
        {"animation clip", assets.GetAnimationClip("Grind", "Workshop::Build") != nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_TRUE(c.gotSomething);
    }
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Workshop::Build(): no mesh 'Vice'; using a placeholder",
                               "Workshop::Build(): no texture 'Wood'; using a placeholder",
                               "Workshop::Build(): no sprite 'Flag'; using a placeholder",
                               "Workshop::Build(): no audio clip 'Bang'; using a placeholder",
                               "Workshop::Build(): no animation clip 'Grind'; using a placeholder",
                           }));
    // Placeholders have to be usable, not merely non-null: a valid texture and a clip with some
    // length.
    EXPECT_TRUE(assets.GetTexture("Wood", "again")->Valid());
    EXPECT_GT(assets.GetAudioClip("Bang", "again")->Length(), 0.0f);
    EXPECT_EQ(log.Lines().size(), 5u) << "a name asked for again is not logged again";
    EXPECT_EQ(assets.Missing().size(), 5u);
    // Find gives null where Get gives a placeholder, and handing out a placeholder does not
    // register it under the name.
    EXPECT_EQ(assets.FindSprite("Flag"), nullptr);
}

TEST(AssetRegistry, EachEngineHasItsOwn) {
    {
        // The inner scope ends this world before the next one starts, so a mesh surviving in
        // shared state would be found below.
        test::TestWorld world;
        eng::AssetRegistry::Current().AddMesh("Bench", eng::Mesh::Box());
    }
    test::TestWorld world;
    EXPECT_EQ(eng::AssetRegistry::Current().FindMesh("Bench"), nullptr);
}
