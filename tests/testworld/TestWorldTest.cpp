// The stepped test world itself: the systems a run has are there unless opted out, and a tap
// is a press followed by a release on both input paths.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Build.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace {

// One line per frame in which the primary pointer or the mouse button changed.
struct PointerJournal : eng::Behaviour {
    std::vector<std::string> lines;
    void Step() override {
        std::string l = std::to_string(eng::Time::frameCount()) + ":";
        if (eng::Input::PointerPressed()) l += " pressed";
        if (eng::Input::PointerReleased()) l += " released";
        if (eng::Input::MousePressed()) l += " mouse-down";
        if (eng::Input::MouseReleased()) l += " mouse-up";
        // A line still ending in the colon had no event, so quiet frames leave no entry and the
        // frame numbers show the gaps.
        if (l.back() != ':') lines.push_back(l);
    }
};

// Each system is checked by its effect: the animator must move the object, and the UI system must
// be found on the engine. The "no ui" case shows that the two switches work independently.
TEST(TestWorld, RunsTheSceneAndUiSystemsUnlessBare) {
    struct Case {
        const char* name;
        test::WorldSystems systems;
        bool animates, ui;
    };
    const Case cases[] = {
        {"default", {}, true, true},
        {"bare", test::TestWorld::kBare, false, false},
        {"no ui", {true, false}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At half a second per frame, the two frames below cover the clip's one second, in which x
        // goes from 0 to 2. The check against 0.5 only tells moved from unmoved, without depending
        // on the exact sample.
        test::TestWorld world({}, 0.5f, c.systems);
        auto clip = std::make_shared<eng::AnimationClip>();
        clip->AddPosition("", 0, {0, 0, 0}).AddPosition("", 1, {2, 0, 0});
        auto controller = std::make_shared<eng::AnimationGraph>();
        controller->AddState("Slide", 1.0f, false, clip);
        eng::SceneObject* go = world.Create("Slider");
        go->Add<eng::Animator>()->controller = controller;
        world.Step(2);
        EXPECT_EQ(go->transform().localPosition.x > 0.5f, c.animates);
        EXPECT_EQ(eng::ui::UiSystem::Of(world.engine()) != nullptr, c.ui);
    }
}

// The same tap runs through the mouse path and the touch path. Both must give the pointer events
// one frame apart, but only the desktop may report mouse buttons.
TEST(TestWorld, ATapIsAPressThenAReleaseAndClicks) {
    struct Case {
        const char* name;
        eng::PlatformKind platform;
        std::vector<std::string> journal;
    };
    const Case cases[] = {
        {"desktop", eng::PlatformKind::Desktop, {"1: pressed mouse-down", "2: released mouse-up"}},
        {"phone", eng::PlatformKind::Android, {"1: pressed", "2: released"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld world(eng::EngineConfig{c.platform});
        world.SetScreen(400, 300);
        int clicks = 0;
        {
            eng::BuildScope scope(world.scene());
            auto canvas = eng::ui::make::Canvas(world.scene(), "Canvas");
            eng::ui::make::Button(canvas, "Ok", "Ok").OnClick([&] { ++clicks; });
        }
        auto* journal = world.Create("Journal")->Add<PointerJournal>();
        // The middle of the 400 by 300 screen, where the test relies on the button being.
        world.Tap({200, 150});
        world.Step();
        // The first frame carries only the press, and a click needs the release too.
        EXPECT_EQ(clicks, 0);
        // The release comes in the first of these frames; the other two would expose a repeated
        // click or a stray journal line.
        world.Step(3);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(journal->lines, c.journal);
    }
}

// One line per frame in which Space did something.
struct KeyJournal : eng::Behaviour {
    std::vector<std::string> lines;
    void Step() override {
        std::string l = std::to_string(eng::Time::frameCount()) + ":";
        if (eng::Input::KeyPressed(eng::Key::Space)) l += " down";
        if (eng::Input::KeyHeld(eng::Key::Space)) l += " held";
        // Asked apart from held, so the journal would show a key reported as both held and
        // released in one frame.
        if (eng::Input::KeyReleased(eng::Key::Space)) l += " up";
        if (l.back() != ':') lines.push_back(l);
    }
};

TEST(TestWorld, KeysGoDownStayHeldAndComeUp) {
    test::TestWorld world;
    auto* journal = world.Create("Journal")->Add<KeyJournal>();
    world.KeyDown(eng::Key::Space);
    world.Step(2);
    world.KeyUp(eng::Key::Space);
    world.Step();
    world.KeyDown(eng::Key::Space);  // down and up queued together: up one frame later
    world.KeyUp(eng::Key::Space);
    world.Step(3);
    world.Key(eng::Key::Space);  // one frame, never held
    world.Step();
    // The steps add up to 2 + 1 + 3 + 1 = 7 frames. Frame 6 has no line because the second press
    // was already released in frame 5, and frame 7 has no "held" because Key only presses.
    EXPECT_EQ(journal->lines, (std::vector<std::string>{"1: down held", "2: held", "3: up",
                                                        "4: down held", "5: up", "7: down"}));
}

}  // namespace
