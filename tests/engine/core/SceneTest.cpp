#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/SceneObject.h"

using namespace eng;

namespace {

struct Calls {
    std::vector<std::string> v;
};

class Recorder : public Behaviour {
  public:
    Recorder(Calls* c, std::string t) : calls(c), tag(std::move(t)) {}
    Calls* calls = nullptr;
    std::string tag = "r";
    int setting = 0;
    int settingSeenInOnCreated = -1;

  protected:
    void OnCreated() override {
        settingSeenInOnCreated = setting;
        calls->v.push_back(tag + ".awake");
    }
    void OnEnabled() override { calls->v.push_back(tag + ".enable"); }
    void OnStarted() override { calls->v.push_back(tag + ".start"); }
    void Step() override { calls->v.push_back(tag + ".update"); }
    void OnDisabled() override { calls->v.push_back(tag + ".disable"); }
    void OnDestroyed() override { calls->v.push_back(tag + ".destroy"); }
};

// On a live object the creation call runs inside Add, so the recorder gets its
// journal through the constructor.
Recorder* Add(SceneObject* go, Calls& c, std::string tag) {
    return go->Add<Recorder>(&c, std::move(tag));
}

TEST(Behaviour, LifecycleOnShowHideAndDestroy) {
    Calls c;  // outlives the world, whose teardown still calls into the recorders
    test::TestWorld w;
    SceneObject* go = w.Create("a");
    Add(go, c, "a");  // live object: created and enabled at once
    EXPECT_EQ(c.v, (std::vector<std::string>{"a.awake", "a.enable"}));
    w.Step(2);
    EXPECT_EQ(c.v,
              (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.update", "a.update"}));
    c.v.clear();
    go->SetShown(false);
    w.Step(1);
    go->SetShown(true);
    w.Step(1);
    // OnStarted runs once only; hidden objects are not stepped.
    EXPECT_EQ(c.v, (std::vector<std::string>{"a.disable", "a.enable", "a.update"}));
    c.v.clear();
    w.scene().Destroy(go);
    EXPECT_TRUE(c.v.empty());  // applied at the end of the frame
    w.Step(1);
    EXPECT_EQ(c.v, (std::vector<std::string>{"a.update", "a.disable", "a.destroy"}));
}

TEST(Behaviour, ParentHidingDisablesChildrenAndHiddenObjectsAreCreatedWhenFirstShown) {
    Calls c;  // outlives the world, whose teardown still calls into the recorders
    test::TestWorld w;
    SceneObject* parent = w.Create("p");
    SceneObject* child = w.Create("c", &parent->transform());
    child->SetShown(false);
    Add(child, c, "c");
    EXPECT_TRUE(c.v.empty());  // built hidden: no creation call yet
    child->SetShown(true);
    EXPECT_EQ(c.v, (std::vector<std::string>{"c.awake", "c.enable"}));
    c.v.clear();
    parent->SetShown(false);
    EXPECT_FALSE(child->IsShownInTree());
    EXPECT_TRUE(child->IsShown());
    EXPECT_EQ(c.v, (std::vector<std::string>{"c.disable"}));
    parent->SetShown(true);
    EXPECT_EQ(c.v, (std::vector<std::string>{"c.disable", "c.enable"}));
}

TEST(Behaviour, EnabledFlagIsItsOwn) {
    Calls c;  // outlives the world, whose teardown still calls into the recorders
    test::TestWorld w;
    Recorder* r = Add(w.Create("a"), c, "a");
    r->SetEnabled(false);
    w.Step(1);
    r->SetEnabled(true);
    w.Step(1);
    EXPECT_EQ(c.v, (std::vector<std::string>{"a.awake", "a.enable", "a.disable", "a.enable",
                                             "a.start", "a.update"}));
}

TEST(Behaviour, BuildScopeDefersCreationUntilValuesAreSet) {
    Calls c;  // outlives the world, whose teardown still calls into the recorders
    test::TestWorld w;
    Template<Recorder> tmpl = [&](Scene& s, Transform* parent) {
        SceneObject* go = s.CreateObject("item", parent);
        Recorder* r = Add(go, c, "item");
        r->setting = 7;  // set after Add, seen by OnCreated
        return r;
    };
    Recorder* a = Clone(w.scene(), tmpl);
    Recorder* b = Clone(w.scene(), tmpl);
    EXPECT_EQ(a->settingSeenInOnCreated, 7);
    EXPECT_NE(a, b);
    EXPECT_EQ(w.scene().Roots().size(), 2u);
}

TEST(Behaviour, AddedDuringUpdateStartsNextFrameAndUpdatesInCreationOrder) {
    Calls c;  // outlives the world, whose teardown still calls into the recorders
    test::TestWorld w;
    class Spawner : public Behaviour {
      public:
        Calls* calls;
        bool done = false;
        void Step() override {
            calls->v.push_back("spawner.update");
            if (done) return;
            done = true;
            sceneObject().scene().CreateObject("late")->Add<Recorder>(calls, "late");
        }
    };
    Add(w.Create("first"), c, "first");
    auto* s = w.Create("spawner")->Add<Spawner>();
    s->calls = &c;
    c.v.clear();
    w.Step(2);
    EXPECT_EQ(c.v, (std::vector<std::string>{"first.start", "first.update", "spawner.update",
                                             "late.awake", "late.enable", "late.start",
                                             "first.update", "spawner.update", "late.update"}));
}

TEST(Ref, ReadsEmptyOnceDestroyedIncludingChildrenAndBehaviours) {
    Calls c;  // outlives the world, whose teardown still calls into the recorders
    test::TestWorld w;
    SceneObject* parent = w.Create("p");
    SceneObject* child = w.Create("c", &parent->transform());
    Recorder* rec = Add(child, c, "c");
    Ref<SceneObject> pr(parent), cr(child);
    Ref<Recorder> rr(rec);
    Ref<Behaviour> asBase = rr;
    w.scene().Destroy(parent);
    EXPECT_TRUE(pr && cr && rr);  // still there until the end of the frame
    EXPECT_TRUE(child->IsDestroying());
    w.Step(1);
    EXPECT_FALSE(pr);
    EXPECT_FALSE(cr);
    EXPECT_FALSE(rr);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(rr.Get(), nullptr);
    // A new object in the freed slot is not mistaken for the old one.
    SceneObject* fresh = w.Create("fresh");
    EXPECT_FALSE(pr);
    EXPECT_TRUE(Ref<SceneObject>(fresh));
}

// Watched objects count their deaths: the attachment and the object it is on alike, each once,
// and only when it is really deleted; a new object in a watched one's slot starts unwatched.
TEST(Ref, WatchedDeathsCountOnlyWatchedObjectsWhenDeleted) {
    test::TestWorld w;
    SceneObject* watched = w.Create("watched");
    SceneObject* plain = w.Create("plain");
    Transform* watchedTransform = &watched->transform();
    const ObjectId watchedId = watched->Id();
    Object::Watch(watchedId);
    Object::Watch(watchedTransform->Id());
    Object::Watch(watchedId);  // twice is once
    const uint64_t before = Object::WatchedDeaths();

    w.scene().Destroy(plain);
    w.Step(1);
    EXPECT_EQ(Object::WatchedDeaths(), before);

    w.scene().Destroy(watched);
    EXPECT_EQ(Object::WatchedDeaths(), before);  // marked, not yet deleted
    w.Step(1);
    EXPECT_EQ(Object::WatchedDeaths(), before + 2);

    // Dead ids are ignored; the slot's next owner is not watched.
    Object::Watch(watchedId);
    SceneObject* fresh = w.Create("fresh");
    const uint32_t slots[] = {fresh->Id().slot, fresh->transform().Id().slot};
    ASSERT_TRUE(slots[0] == watchedId.slot ||
                slots[1] == watchedId.slot);  // freed slots are reused
    w.scene().Destroy(fresh);
    w.Step(1);
    EXPECT_EQ(Object::WatchedDeaths(), before + 2);
}

TEST(Hierarchy, SiblingsPathsAndBehaviourLookup) {
    Calls c;  // outlives the world, whose teardown still calls into the recorders
    test::TestWorld w;
    SceneObject* root = w.Create("Canvas");
    SceneObject* a = w.Create("A", &root->transform());
    SceneObject* b = w.Create("B", &root->transform());
    SceneObject* bb = w.Create("Button", &b->transform());
    Add(a, c, "a");
    Add(bb, c, "bb");
    EXPECT_EQ(a->transform().IndexInParent(), 0);
    EXPECT_EQ(b->transform().IndexInParent(), 1);
    a->transform().MoveToFront();
    EXPECT_EQ(root->transform().Child(0), &b->transform());
    EXPECT_EQ(w.scene().Find("Canvas/B/Button"), bb);
    EXPECT_EQ(w.scene().Find("Canvas/Missing"), nullptr);
    EXPECT_EQ(bb->Path(), "Canvas/B/Button");
    // Depth first in child order; hidden subtrees only on request.
    auto all = root->FindBelow<Recorder>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->tag, "bb");
    b->SetShown(false);
    EXPECT_EQ(root->FindBelow<Recorder>().size(), 1u);
    EXPECT_EQ(root->FindBelow<Recorder>(true).size(), 2u);
    EXPECT_EQ(root->Get<Transform>(), &root->transform());
}

TEST(Hierarchy, WorldPoseFollowsParents) {
    test::TestWorld w;
    SceneObject* p = w.Create("p");
    p->transform().localPosition = {1, 2, 3};
    p->transform().localRotation = Quat::Euler(0, 90, 0);
    p->transform().localScale = {2, 2, 2};
    SceneObject* c = w.Create("c", &p->transform());
    c->transform().localPosition = {0, 0, 1};
    Vec3 wp = c->transform().Position();
    EXPECT_NEAR(wp.x, 3, 1e-5);  // (0,0,1) turned 90 about y is (1,0,0), scaled by 2
    EXPECT_NEAR(wp.y, 2, 1e-5);
    EXPECT_NEAR(wp.z, 3, 1e-5);
    c->transform().SetPosition({0, 0, 0});
    Vec3 back = c->transform().Position();
    EXPECT_NEAR(back.x, 0, 1e-5);
    EXPECT_NEAR(back.z, 0, 1e-5);
    // Reparenting keeps the world pose when asked to.
    c->transform().SetParent(nullptr, true);
    EXPECT_NEAR(c->transform().Position().x, 0, 1e-5);
    EXPECT_NEAR(c->transform().localScale.x, 2, 1e-5);
}

TEST(SceneChange, OnlyMarkedRootsSurvive) {
    test::TestWorld w;
    SceneObject* keep = w.Create("keep");
    SceneObject* child = w.Create("child", &keep->transform());
    child->KeepAcrossScenes();  // marks its root
    Ref<SceneObject> gone(w.Create("gone"));
    w.scene().UnloadScene();
    w.Step(1);
    EXPECT_FALSE(gone);
    EXPECT_EQ(w.scene().Roots().size(), 1u);
    EXPECT_EQ(w.scene().Roots()[0], &keep->transform());
}

}  // namespace
