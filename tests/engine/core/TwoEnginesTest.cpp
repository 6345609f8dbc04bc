// Two engines in one process keep apart: each has its own objects, handles, shapes, live lists,
// canvases and counters, and one ending leaves the other working. The fixture builds the same
// small scene in two worlds, so both engines hold objects in the same slots with the same
// generations: only the engine a handle belongs to tells them apart.

#include <gtest/gtest.h>

#include <string>

#include "TestWorld.h"
#include "engine/core/LiveList.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/HitBox.h"
#include "engine/physics/ScreenHitBox.h"
#include "engine/physics/ScreenHitCircle.h"
#include "engine/physics/ScreenHits.h"
#include "engine/physics/WorldHits.h"
#include "engine/ui/Canvas.h"

using namespace eng;

namespace {

// One world's scene: a box ahead of the origin, a screen box and circle over (0, 0), a canvas.
struct Built {
    SceneObject* root = nullptr;
    HitBox* box = nullptr;
    ScreenHitBox* screenBox = nullptr;
    ScreenHitCircle* screenCircle = nullptr;
    ui::Canvas* canvas = nullptr;
};

Built Build(test::TestWorld& w, const std::string& name) {
    Built b;
    b.root = w.Create(name);
    b.box = w.Create(name + "Box", &b.root->transform())->Add<HitBox>();
    b.box->transform().localPosition = {0, 0, 5};
    b.screenBox = w.Create(name + "ScreenBox")->Add<ScreenHitBox>();
    b.screenCircle = w.Create(name + "ScreenCircle")->Add<ScreenHitCircle>();
    b.screenCircle->transform().localPosition = {0, 0, -1};  // nearer a camera along +z
    b.canvas = w.Create(name + "Canvas")->Add<ui::Canvas>();
    return b;
}

class TwoEngines : public ::testing::Test {
  protected:
    TwoEngines() : built{Build(a, "A"), Build(b, "B")} {}

    // a is older, b the newest and so current.
    test::TestWorld a, b;
    Built built[2];
};

SceneObject* HitIn(Engine& engine) {
    Engine::Scope use(engine);
    RayHit hit;
    return WorldHits::Cast(Ray::Make({}, {0, 0, 1}), hit) ? hit.sceneObject() : nullptr;
}

TEST_F(TwoEngines, HandlesOfOneReadAsEmptyInTheOther) {
    const Ref<SceneObject> ra(built[0].root), rb(built[1].root);
    // Same slot, same generation: only the engine tells them apart.
    ASSERT_EQ(ra.Id().slot, rb.Id().slot);
    ASSERT_EQ(ra.Id().generation, rb.Id().generation);
    ASSERT_NE(ra.Id().engine, rb.Id().engine);

    ASSERT_EQ(&Engine::Current(), &b.engine());
    EXPECT_EQ(ra.Get(), nullptr);
    EXPECT_EQ(rb.Get(), built[1].root);
    EXPECT_EQ(Object::Lookup(ra.Id()), nullptr);
    EXPECT_EQ(Ref<HitBox>(built[0].box).Get(), nullptr);

    a.engine().MakeCurrent();
    EXPECT_EQ(ra.Get(), built[0].root);
    EXPECT_EQ(rb.Get(), nullptr);
    EXPECT_EQ(Object::Lookup(rb.Id()), nullptr);

    // The zero id and the empty handle are nothing in either, though slot 0 is taken in both.
    for (Engine* e : {&a.engine(), &b.engine()}) {
        Engine::Scope use(*e);
        EXPECT_EQ(Object::Lookup(ObjectId{}), nullptr);
        EXPECT_EQ(Object::Lookup(ObjectId{0, 1, 0}), nullptr);
        EXPECT_FALSE(Ref<SceneObject>());
    }
}

TEST_F(TwoEngines, RayCastsSeeOnlyTheirOwnEnginesShapes) {
    EXPECT_EQ(HitIn(a.engine()), &built[0].box->sceneObject());
    EXPECT_EQ(HitIn(b.engine()), &built[1].box->sceneObject());

    // Through a scene, whichever engine is current; the hit's handle is asked in the scene's.
    RayHit hit;
    ASSERT_TRUE(WorldHits::Cast(a.scene(), Ray::Make({}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.shape.GetIn(a.engine().context()), built[0].box);
    EXPECT_EQ(hit.shape.Get(), nullptr);  // b is current

    // The screen shapes: the circle is nearer and wins, each engine its own.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "a" : "b");
        test::TestWorld& w = i == 0 ? a : b;
        ScreenRayHit h = ScreenHits::Cast(w.scene(), {0, 0}, {0, 0});
        EXPECT_EQ(h.shape.GetIn(w.engine().context()), built[i].screenCircle);
        Engine::Scope use(w.engine());
        EXPECT_EQ(ScreenHits::Cast({0.4f, 0.4f}, {0, 0}).shape.Get(), built[i].screenBox);
    }

    // Gone in one engine, still there in the other.
    built[0].box->SetEnabled(false);
    EXPECT_EQ(HitIn(a.engine()), nullptr);
    EXPECT_EQ(HitIn(b.engine()), &built[1].box->sceneObject());
}

TEST_F(TwoEngines, LiveListsAndCanvasesAreEachEnginesOwn) {
    EXPECT_EQ(LiveList<HitShape>::All(a.engine().context()),
              (std::vector<HitShape*>{built[0].box}));
    EXPECT_EQ(LiveList<HitShape>::All(b.engine().context()),
              (std::vector<HitShape*>{built[1].box}));
    EXPECT_EQ(LiveList<ScreenHitShape>::All(a.engine().context()),
              (std::vector<ScreenHitShape*>{built[0].screenBox, built[0].screenCircle}));
    EXPECT_EQ(ui::Canvas::Live(a.engine()), (std::vector<ui::Canvas*>{built[0].canvas}));
    EXPECT_EQ(ui::Canvas::Live(b.engine()), (std::vector<ui::Canvas*>{built[1].canvas}));

    built[1].canvas->sceneObject().SetShown(false);
    EXPECT_TRUE(ui::Canvas::Live(b.engine()).empty());
    EXPECT_EQ(ui::Canvas::Live(a.engine()), (std::vector<ui::Canvas*>{built[0].canvas}));
}

TEST_F(TwoEngines, EachEngineCountsItsOwnChanges) {
    const uint64_t hierarchyA = a.scene().HierarchyChanges();
    const uint64_t hierarchyB = b.scene().HierarchyChanges();
    built[1].root->SetShown(false);
    b.Create("More", &built[1].root->transform());
    EXPECT_EQ(a.scene().HierarchyChanges(), hierarchyA);
    EXPECT_GT(b.scene().HierarchyChanges(), hierarchyB);

    // Deaths of watched objects count in the dying object's engine only.
    a.engine().context().Watch(built[0].screenBox->Id());
    b.engine().context().Watch(built[1].screenBox->Id());
    const uint64_t deathsB = b.engine().context().WatchedDeaths();
    a.scene().Destroy(&built[0].screenBox->sceneObject());
    a.Step();
    EXPECT_EQ(a.engine().context().WatchedDeaths(), 1u);
    EXPECT_EQ(b.engine().context().WatchedDeaths(), deathsB);
    EXPECT_EQ(Object::WatchedDeaths(), deathsB);  // b is current
}

// A behaviour that notes which engine runs its steps and sequences.
class Stepper : public Behaviour {
  public:
    Engine* steppedIn = nullptr;
    int resumes = 0;
    Sequence Count() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }

  protected:
    void Step() override { steppedIn = Engine::CurrentOrNull(); }
};

TEST_F(TwoEngines, AFrameRunsInItsOwnEngineAndPutsTheCurrentOneBack) {
    auto* stepper = a.Create("Stepper")->Add<Stepper>();
    ASSERT_EQ(&Engine::Current(), &b.engine());
    // Started while b is current, it still runs on a's scheduler.
    SequenceRef seq = stepper->StartSequence("count", stepper->Count());
    EXPECT_EQ(a.engine().scheduler().RunningCount(), 1u);
    EXPECT_EQ(b.engine().scheduler().RunningCount(), 0u);
    EXPECT_FALSE(seq.IsRunning());  // asked in b
    a.Step(3);
    EXPECT_EQ(stepper->steppedIn, &a.engine());
    EXPECT_EQ(stepper->resumes, 3);
    EXPECT_EQ(&Engine::Current(), &b.engine());
    b.Step();
    EXPECT_EQ(stepper->resumes, 3);
}

TEST(TwoEnginesEnding, EndingEitherLeavesTheOtherWorking) {
    for (bool olderEnds : {true, false}) {
        SCOPED_TRACE(olderEnds ? "the older one ends" : "the newer one ends");
        auto older = std::make_unique<test::TestWorld>();
        auto newer = std::make_unique<test::TestWorld>();
        Built built[2] = {Build(*older, "A"), Build(*newer, "B")};
        std::unique_ptr<test::TestWorld>& ending = olderEnds ? older : newer;
        test::TestWorld& staying = olderEnds ? *newer : *older;
        const Built& kept = built[olderEnds ? 1 : 0];
        ending->engine().MakeCurrent();
        ending.reset();

        ASSERT_EQ(Engine::CurrentOrNull(), &staying.engine());
        const Ref<SceneObject> root(kept.root);
        EXPECT_EQ(root.Get(), kept.root);
        auto* stepper = staying.Create("Stepper")->Add<Stepper>();
        stepper->StartSequence("count", stepper->Count());
        staying.Step(2);
        EXPECT_EQ(stepper->resumes, 2);
        EXPECT_EQ(HitIn(staying.engine()), &kept.box->sceneObject());
        EXPECT_EQ(ui::Canvas::Live(staying.engine()), (std::vector<ui::Canvas*>{kept.canvas}));
        staying.scene().Destroy(kept.root);
        staying.Step();
        EXPECT_FALSE(root);
        EXPECT_EQ(HitIn(staying.engine()), nullptr);
    }
    EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
}

TEST(TwoEnginesEnding, AScopeOverAnEngineThatEndsFallsBackToTheNewest) {
    test::TestWorld a;
    auto b = std::make_unique<test::TestWorld>();
    {
        Engine::Scope use(a.engine());
        b.reset();  // was current when the scope began
        EXPECT_EQ(Engine::CurrentOrNull(), &a.engine());
    }
    EXPECT_EQ(Engine::CurrentOrNull(), &a.engine());
}

}  // namespace
