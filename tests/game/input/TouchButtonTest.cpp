/*
 * Plays touches and mouse presses against 3D and 2D boxes and compares the ordered log of
 * notifications and clicks with the expected one. A press travels from the world's input through
 * the gesture recognizer, which picks an object through a camera, to the ITouchable behaviours on
 * that object, where Recorder and Button3D respond. ButtonScene sets up the shared scene, and its
 * log collects both kinds of entry, so their relative order is tested too. The last test covers a
 * separate matter, a group that gathers the clicks of several interface buttons.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/HitBox.h"
#include "engine/physics/ScreenHitBox.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/input/Button3D.h"
#include "game/input/ButtonPressGestureRecognizer.h"
#include "game/input/ITouchable.h"
#include "game/input/MultiButtonClickEvent.h"

using eng::TouchPhase;
using eng::Vec2;
using eng::Vec3;
using Log = std::vector<std::string>;

namespace {

// Writes every notification it gets, with its object's name, to a shared log.
struct Recorder : eng::Behaviour, ITouchable {
    // Borrowed, and used without a check, so it must be set before the first notification and
    // outlive the recorder.
    Log* log = nullptr;
    void Note(const char* what) { log->push_back(sceneObject().name + " " + what); }
    void OnTouchDown() override { Note("down"); }
    void OnTouchUp() override { Note("up"); }
    void OnTouchUpOutside() override { Note("outside"); }
    void OnTouchUpInside() override { Note("inside"); }
};

// An 800 x 600 screen, a main camera at the origin looking along +z, and two 3D buttons A and
// B ten units ahead, each a box with a Recorder and then a Button3D whose clicks are logged.
struct ButtonScene {
    // The recorders and click handlers keep pointers to this object and its log, so it must stay
    // where it was built and not be copied or moved.
    test::TestWorld world;
    ButtonPressGestureRecognizer* recognizer = nullptr;
    eng::Camera* camera = nullptr;
    Log log;

    explicit ButtonScene(eng::PlatformKind platform, bool use3D = true)
        : world(eng::EngineConfig{platform}) {
        world.SetScreen(800, 600);
        // One frame runs at the new size before the tests ask At for pixel positions, which they
        // do before any frame of their own.
        world.Step();
        eng::BuildScope scope(world.scene());
        eng::SceneObject* cam = world.Create("Main Camera");
        cam->tag = eng::Camera::kMainCameraTag;
        camera = cam->Add<eng::Camera>();
        for (auto [name, x] : {std::pair{"A", -3.0f}, std::pair{"B", 3.0f}}) {
            eng::SceneObject* o = world.Create(name);
            o->transform().localPosition = {x, 0, 10};
            o->Add<eng::HitBox>();
            o->Add<Recorder>()->log = &log;
            auto* button = o->Add<Button3D>();
            button->OnClick.Add([this, n = std::string(name)] { log.push_back(n + " click"); });
        }
        recognizer = world.Create("Touch")->Add<ButtonPressGestureRecognizer>();
        recognizer->use3D = use3D;
    }
    // Gives the pixel under which the named button appears. The object must still exist, since the
    // result of Find is used unchecked.
    Vec2 At(const char* name) {
        Vec3 p = camera->WorldToScreen(world.scene().Find(name)->transform().Position());
        return {p.x, p.y};
    }
    // Both buttons stand at the middle height of the screen, y = 300, so this point is 280 px away
    // from them.
    static Vec2 Nowhere() { return {400, 580}; }
};

// Targets are kept as names because the pixel positions can be worked out only once the case's
// scene and camera exist.
struct TouchStep {
    int finger;
    TouchPhase phase;
    const char* over;  // "A", "B" or nullptr (nothing there)
};

TEST(ButtonPressGesture, TouchesNotifyInsideAndOutsideInTheirOrder) {
    struct Case {
        const char* what;
        std::vector<std::vector<TouchStep>> frames;
        Log expected;
    };
    // Fingers are not matched to the buttons they pressed. The first touch to end releases
    // everything held: the button under it gets inside and up, the rest get outside and up. So
    // when A is lifted while B is still held, B is let go as outside at once, and B's own lift
    // later adds nothing. Two fingers on A make two held entries, of which only one ends inside.
    const Case cases[] = {
        {"down and up on A",
         {{{0, TouchPhase::Down, "A"}}, {{0, TouchPhase::Up, "A"}}},
         {"A down", "A inside", "A up", "A click"}},
        {"slide off A and lift elsewhere",
         {{{0, TouchPhase::Down, "A"}},
          {{0, TouchPhase::Moved, nullptr}},
          {{0, TouchPhase::Up, nullptr}}},
         {"A down", "A outside", "A up"}},
        {"slide from A onto B",
         {{{0, TouchPhase::Down, "A"}}, {{0, TouchPhase::Up, "B"}}},
         {"A down", "A outside", "A up"}},
        {"lift over a button never touched down",
         {{{0, TouchPhase::Down, nullptr}}, {{0, TouchPhase::Up, "B"}}},
         {}},
        {"two fingers on A and B, A lifted, then B",
         {{{0, TouchPhase::Down, "A"}, {1, TouchPhase::Down, "B"}},
          {{0, TouchPhase::Up, "A"}, {1, TouchPhase::Held, "B"}},
          {{1, TouchPhase::Up, "B"}}},
         {"A down", "B down", "A inside", "A up", "A click", "B outside", "B up"}},
        {"two fingers on A and B lifted in one frame",
         {{{0, TouchPhase::Down, "A"}, {1, TouchPhase::Down, "B"}},
          {{1, TouchPhase::Up, "B"}, {0, TouchPhase::Up, "A"}}},
         {"A down", "B down", "B inside", "B up", "B click", "A outside", "A up"}},
        {"two fingers on A",
         {{{0, TouchPhase::Down, "A"}, {1, TouchPhase::Down, "A"}},
          {{0, TouchPhase::Up, "A"}},
          {{1, TouchPhase::Up, "A"}}},
         {"A down", "A down", "A inside", "A up", "A click", "A outside", "A up"}},
        {"a canceled touch is released by the next ending one",
         {{{0, TouchPhase::Down, "A"}},
          {{0, TouchPhase::Cancelled, "A"}},
          {{1, TouchPhase::Down, "B"}},
          {{1, TouchPhase::Up, "B"}}},
         {"A down", "B down", "B inside", "B up", "B click", "A outside", "A up"}},
        {"down and up in one frame",
         {{{0, TouchPhase::Down, "B"}, {0, TouchPhase::Up, "B"}}},
         {"B down", "B inside", "B up", "B click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each case keeps buttons still held in one from being released in the
        // next.
        ButtonScene s(eng::PlatformKind::Android);
        for (const auto& frame : c.frames) {
            // Touches are queued in the order listed, and that order matters: with both lifts in
            // one frame, the first decides which button ends inside.
            for (const TouchStep& t : frame)
                s.world.NextTouches().push_back(
                    {t.finger, t.over ? s.At(t.over) : ButtonScene::Nowhere(), t.phase});
            s.world.Step();
        }
        // Further frames without touches must add nothing to the log.
        s.world.Step(2);
        EXPECT_EQ(s.log, c.expected);
    }
}

TEST(ButtonPressGesture, AnObjectDestroyedWhileHeldIsForgotten) {
    ButtonScene s(eng::PlatformKind::Android);
    s.world.NextTouches().push_back({0, s.At("A"), TouchPhase::Down});
    s.world.NextTouches().push_back({1, s.At("B"), TouchPhase::Down});
    s.world.Step();
    // A is still held at this point. If it stayed among the held objects, B's lift would have to
    // notify an object that no longer exists; instead the log holds B's entries alone.
    s.world.scene().Destroy(s.world.scene().Find("A"));
    s.world.Step();
    s.world.NextTouches().push_back({1, s.At("B"), TouchPhase::Up});
    s.world.Step();
    EXPECT_EQ(s.log, (Log{"A down", "B down", "B inside", "B up", "B click"}));
}

TEST(ButtonPressGesture, TheMouseStandsInForATouchOnADesktopOnly) {
    struct Case {
        const char* what;
        eng::PlatformKind platform;
        bool useMouse;  // else a touch
        const char* releaseOver;
        Log expected;
    };
    const Case cases[] = {
        {"desktop click",
         eng::PlatformKind::Desktop,
         true,
         "A",
         {"A down", "A inside", "A up", "A click"}},
        {"desktop slide off",
         eng::PlatformKind::Desktop,
         true,
         nullptr,
         {"A down", "A outside", "A up"}},
        {"desktop ignores touches", eng::PlatformKind::Desktop, false, "A", {}},
        {"phone ignores the mouse", eng::PlatformKind::IOS, true, "A", {}},
        {"phone touch",
         eng::PlatformKind::IOS,
         false,
         "A",
         {"A down", "A inside", "A up", "A click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonScene s(c.platform);
        const Vec2 down = s.At("A");
        const Vec2 up = c.releaseOver ? s.At(c.releaseOver) : ButtonScene::Nowhere();
        // Two frames are built by hand, a press and then a release, so that a phone can be given a
        // mouse and a desktop a touch.
        for (int i = 0; i < 2; ++i) {
            eng::InputFrame f;
            // The positions from At are pixels of an 800 x 600 screen, so the frame has to state
            // that same size.
            f.screenWidth = 800;
            f.screenHeight = 600;
            const Vec2 at = i == 0 ? down : up;
            if (c.useMouse) {
                f.mousePosition = at;
                f.mouseLeftPressed = i == 0;
                f.mouseLeftHeld = i == 0;
                f.mouseLeftReleased = i == 1;
            } else {
                // The touch frames also say that there is no mouse, leaving the touch as the only
                // pointer.
                f.mousePresent = false;
                f.touches.push_back({0, at, i == 0 ? TouchPhase::Down : TouchPhase::Up});
            }
            s.world.engine().Frame(s.world.dt, f);
        }
        EXPECT_EQ(s.log, c.expected);
    }
}

TEST(ButtonPressGesture, TheDesktopPlayerClicksTheButtonThroughTheTestWorldPointer) {
    ButtonScene s(eng::PlatformKind::Desktop);
    // Here the world's own Press and Release supply the pointer, in place of hand-made frames.
    s.world.Press(s.At("B"));
    s.world.Step();
    s.world.Release();
    s.world.Step();
    EXPECT_EQ(s.log, (Log{"B down", "B inside", "B up", "B click"}));
}

TEST(ButtonPressGesture, PicksTwoDShapesOrThreeDShapesAsSet) {
    // A UI camera (orthographic, looking along z, 5 units half height) set in the scene, beside
    // the main camera: a 2D box "Flat" under the screen centre, a 3D box "A" straight ahead of
    // the main camera at the centre too.
    struct Case {
        const char* what;
        bool use3D;
        bool setUiCamera;
        Log expected;
    };
    // Both shapes are present in every case. Mid lies under the screen centre for the main camera,
    // yet the 2D cases never report it, and the 3D case never reports Flat. In the last case no UI
    // camera is set, so picking falls back to the main camera, which does not see Flat at the
    // centre.
    const Case cases[] = {
        {"2D through the UI camera", false, true, {"Flat down", "Flat inside", "Flat up"}},
        {"3D through the main camera", true, false, {"Mid down", "Mid inside", "Mid up"}},
        {"2D through a perspective main camera misses", false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonScene s(eng::PlatformKind::Android, c.use3D);
        eng::SceneObject* mid = s.world.Create("Mid");
        mid->transform().localPosition = {0, 0, 10};
        mid->Add<eng::HitBox>();
        mid->Add<Recorder>()->log = &s.log;
        eng::SceneObject* ui = s.world.Create("UI Camera");
        // Far from the main camera at the origin, so the screen centre means (100, 50) through
        // this camera and (0, 0) through the other. A mix-up of cameras would therefore change the
        // log.
        ui->transform().localPosition = {100, 50, -10};
        auto* uiCam = ui->Add<eng::Camera>();
        uiCam->projection = eng::CameraProjection::Orthographic;
        uiCam->depth = 1;
        eng::SceneObject* flat = s.world.Create("Flat");
        // Placed one unit off centre on both axes. With a size of 3 the box spans 99.5 to 102.5
        // and 49.5 to 52.5, which still contains (100, 50).
        flat->transform().localPosition = {101, 51, 0};
        flat->Add<eng::ScreenHitBox>()->size = {3, 3};
        flat->Add<Recorder>()->log = &s.log;
        if (c.setUiCamera) s.recognizer->uiCamera = uiCam;
        const Vec2 centre{400, 300};
        s.world.NextTouches().push_back({0, centre, TouchPhase::Down});
        s.world.Step();
        s.world.NextTouches().push_back({0, centre, TouchPhase::Up});
        s.world.Step();
        EXPECT_EQ(s.log, c.expected);
    }
}

TEST(ButtonPressGesture, APressOnAnInterfaceElementThatCatchesThePointerPicksNothingBehindIt) {
    // A panel over the left half of the screen, where button A stands; B stays uncovered.
    struct Case {
        const char* what;
        bool panelCatches;
        Log expected;
    };
    const Case cases[] = {
        {"panel catches the pointer", true, {"B down", "B inside", "B up", "B click"}},
        {"panel lets the pointer through",
         false,
         {"A down", "A inside", "A up", "A click", "B down", "B inside", "B up", "B click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ButtonScene s(eng::PlatformKind::Android);
        eng::ui::InstallUiSystem(s.world.engine());
        eng::SceneObject* canvas = s.world.Create("Canvas");
        canvas->Add<eng::ui::Canvas>();
        eng::SceneObject* panel = s.world.Create("Panel", &canvas->transform());
        // Anchors from (0, 0) to (0.5, 1) with no offset or extra size stretch the panel over x 0
        // to 400 at full height.
        eng::ui::RectLayout::Of(*panel).Set({0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0});
        panel->Add<eng::ui::Image>()->catchesPointer = c.panelCatches;
        s.world.Step();
        // Guards the setup: if A were not under the panel, the first case would prove nothing.
        ASSERT_LT(s.At("A").x, 400);
        // A is pressed and lifted before B is touched. A covered A must leave no held entry
        // behind, or B's lift would add an "A outside".
        for (const char* name : {"A", "B"}) {
            s.world.NextTouches().push_back({0, s.At(name), TouchPhase::Down});
            s.world.Step();
            s.world.NextTouches().push_back({0, s.At(name), TouchPhase::Up});
            s.world.Step();
        }
        EXPECT_EQ(s.log, c.expected);
    }
}

TEST(ButtonPressGesture, WithoutACameraInTheSceneNothingIsPicked) {
    test::TestWorld world{eng::EngineConfig{eng::PlatformKind::Android}};
    eng::SceneObject* box = world.Create("Box");
    box->transform().localPosition = {0, 0, 10};
    box->Add<eng::HitBox>();
    int clicks = 0;
    box->Add<Button3D>()->OnClick.Add([&] { ++clicks; });
    world.Create("Touch")->Add<ButtonPressGestureRecognizer>()->use3D = true;
    // The centre of the default 1920 x 1080 screen, directly over the box once a camera looks
    // along +z from the origin.
    world.NextTouches().push_back({0, {960, 540}, TouchPhase::Down});
    world.Step();
    world.NextTouches().push_back({0, {960, 540}, TouchPhase::Up});
    world.Step();
    EXPECT_EQ(clicks, 0);

    // A camera made after the recognizer is still found.
    world.Create("Main Camera")->Add<eng::Camera>();
    // The same touch now clicks, so an earlier failed search for a camera must not be remembered
    // as final.
    world.NextTouches().push_back({0, {960, 540}, TouchPhase::Down});
    world.Step();
    world.NextTouches().push_back({0, {960, 540}, TouchPhase::Up});
    world.Step();
    EXPECT_EQ(clicks, 1);
}

TEST(MultiButtonClickEvent, RaisesOnceForEachClickOfTheButtonsFoundAtCreation) {
    test::TestWorld world;
    MultiButtonClickEvent* group;
    std::vector<eng::ui::Button*> buttons;
    {
        // The scope spans the whole tree because the group is added before its buttons exist and
        // must still find them.
        eng::BuildScope scope(world.scene());
        eng::SceneObject* root = world.Create("Group");
        group = root->Add<MultiButtonClickEvent>();
        buttons.push_back(root->Add<eng::ui::Button>());
        eng::SceneObject* row = world.Create("Row", &root->transform());
        buttons.push_back(world.Create("One", &row->transform())->Add<eng::ui::Button>());
        eng::SceneObject* hidden = world.Create("Hidden", &row->transform());
        // Being hidden does not exclude a button: the one below this object counts among the
        // three.
        hidden->SetShown(false);
        buttons.push_back(world.Create("Two", &hidden->transform())->Add<eng::ui::Button>());
    }
    int clicks = 0;
    group->OnClick.Add([&] { ++clicks; });
    for (eng::ui::Button* b : buttons)
        b->OnClick.Raise();
    // The buttons sit on the group's own object, two levels down and under a hidden parent; each
    // click is passed on exactly once.
    EXPECT_EQ(clicks, 3);

    // The search is not repeated, so a button added later is not heard even though it is a child
    // of the group.
    auto* late = world.Create("Late", &group->transform())->Add<eng::ui::Button>();
    late->OnClick.Raise();
    EXPECT_EQ(clicks, 3);

    // A button moved out of a group that is then destroyed no longer calls into it.
    buttons[1]->transform().SetParent(nullptr);
    // The other two buttons are destroyed along with the group, so only buttons[1], now detached,
    // may be used from here on.
    world.scene().Destroy(&group->sceneObject());
    world.Step();
    buttons[1]->OnClick.Raise();
    // The group has to take its handler off the surviving button when it goes; otherwise the Raise
    // above would call into a destroyed object.
    EXPECT_EQ(buttons[1]->OnClick.Count(), 0u);
}

}  // namespace
