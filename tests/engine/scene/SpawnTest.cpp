// The object builder: chained setters inside a build scope, attachments handed out, and a
// missing parent that makes nothing and says so.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Near.h"
#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/scene/Spawn.h"

namespace {

// Writes what it saw in its creation call into a shared journal.
struct Probe : eng::Behaviour {
    int value = 0;
    // Has to be set before the creation call, which dereferences it unchecked.
    std::vector<std::string>* journal = nullptr;
    void OnCreated() override {
        // Records the value and visibility as they stand at the creation call, so a setter applied
        // too late would show up in the text.
        journal->push_back(sceneObject().Path() + " awake " + std::to_string(value) +
                           (sceneObject().IsShownInTree() ? " shown" : " hidden"));
    }
};

TEST(Spawn, ChainsSetEverythingBeforeAnyCreationCall) {
    test::TestWorld world;
    std::vector<std::string> journal;
    Probe* kept = nullptr;
    eng::Spawned bench(nullptr);
    {
        // Holds creation calls back until the closing brace, which leaves time to finish the setup
        // of both objects.
        eng::BuildScope scope(world.scene());
        bench = eng::Spawn(world.scene(), "Bench")
                    .At({1, 2, 3})
                    .Rotate({0, 90, 0})
                    .Scale(2)
                    .Tag("Furniture")
                    .Add<Probe>([&](Probe& p) {
                        // Runs while the chain is being built, so the journal is in place before
                        // OnCreated needs it.
                        p.journal = &journal;
                        p.value = 7;
                    });
        // Hidden after the attachment was added: still built hidden.
        eng::Spawn(bench, "Vice").Add<Probe>(kept).Hidden();
        // Add stored the new component's address in kept, so it can also be set up outside the
        // chain, as long as the scope is open.
        kept->journal = &journal;
        kept->value = 8;
        EXPECT_TRUE(journal.empty());
    }
    // Only Bench is listed: Vice is hidden, and its creation call waits until it is first shown.
    EXPECT_EQ(journal, std::vector<std::string>{"Bench awake 7 shown"});

    eng::SceneObject* go = bench;
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->tag, "Furniture");
    EXPECT_TRUE(test::Near(go->transform().localPosition, eng::Vec3{1, 2, 3}));
    EXPECT_TRUE(test::Near(go->transform().LocalEulerAngles(), eng::Vec3{0, 90, 0}));
    // The single number given to Scale applies to all three axes.
    EXPECT_TRUE(test::Near(go->transform().localScale, eng::Vec3{2, 2, 2}));
    EXPECT_EQ(bench.Get<Probe>()->value, 7);

    eng::SceneObject* vice = world.scene().Find("Bench/Vice");
    ASSERT_NE(vice, nullptr);
    EXPECT_EQ(vice->Get<Probe>(), kept);
    EXPECT_FALSE(vice->IsShown());
    // The first showing triggers the delayed creation call, which sees the 8 set through kept.
    vice->SetShown(true);
    EXPECT_EQ(journal.back(), "Bench/Vice awake 8 shown");
}

TEST(Spawn, WithSetsUpTheComponentAlreadyThere) {
    test::TestWorld world;
    std::vector<std::string> journal;
    // Stays open to the end of the test. The journal is declared earlier and so outlives the
    // scope, whose end makes the creation call that writes to it.
    eng::BuildScope scope(world.scene());
    auto s = eng::Spawn(world.scene(), "A").Add<Probe>([&](Probe& p) { p.journal = &journal; });
    // Both calls reach the one Probe already added: 3, then 3 + 1 = 4, with no second component
    // made.
    s.With<Probe>([](Probe& p) { p.value = 3; }).With<Probe>([](Probe& p) { p.value += 1; });
    EXPECT_EQ(s->GetAll<Probe>().size(), 1u);
    EXPECT_EQ(s.Get<Probe>()->value, 4);
}

TEST(Spawn, AMissingParentMakesNothingAndSaysSo) {
    test::TestWorld world;
    eng::LogCapture log;
    eng::SceneObject* none = world.scene().Find("Nowhere");
    int calls = 0;
    // With a null parent the rest of the chain can still be called but has no effect, and the
    // setup function is not run.
    auto s = eng::Spawn(none, "Lamp").At({1, 1, 1}).Hidden().Add<Probe>([&](Probe&) { ++calls; });
    EXPECT_FALSE(s);
    EXPECT_EQ(s.Get<Probe>(), nullptr);
    EXPECT_EQ(calls, 0);
    // An empty handle counts as a missing parent too, so the failure passes down to children, each
    // logging its own line.
    EXPECT_FALSE(eng::Spawn(s, "Bulb"));
    EXPECT_EQ(world.scene().ObjectCount(), 0u);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Spawn(): 'Lamp' has no parent (a missing object); not made",
                               "Spawn(): 'Bulb' has no parent (a missing object); not made"}));

    // Under an object on its way out nothing is made either.
    eng::SceneObject* old = world.Create("Old");
    // No Step follows, so the object is still there, marked as being destroyed, when Spawn is
    // given it as parent.
    world.scene().Destroy(old);
    log.Clear();
    EXPECT_FALSE(eng::Spawn(old, "Late"));
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "Spawn(): 'Late' would go under 'Old', which is being destroyed; "
                               "not made"});
}

}  // namespace
