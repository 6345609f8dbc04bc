/*
 * Runs short text scripts against small scenes and checks what the tap, probe, toggle and
 * drag-slider commands do, what they report and how they fail. Two scenes are used: the UiScript
 * fixture builds a canvas with controls, and Workshop builds shapes seen by a camera. Each has a
 * Run helper that parses the text, fills a context with the engine and a screen size, and runs it.
 * Run gives -1 when parsing fails, and otherwise the runner's code, which is 0 for a finished
 * script and 2 for a command that failed. The commands have to be registered before a script is
 * parsed.
 */
#include "app/UiScriptCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TraceCapture.h"
#include "app/Script.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/HitBox.h"
#include "engine/physics/HitSphere.h"
#include "engine/physics/WorldHits.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

namespace {

using eng::Vec2;
using eng::ui::RectLayout;

// A start screen with a Play button, a hidden Quit button, a speed slider (0..4 in whole steps)
// and an option toggle, on a canvas that scales with the screen.
class UiScript : public ::testing::TestWithParam<eng::PlatformKind> {
  protected:
    // Runs before each test, so the scene is new every time and the commands are registered again
    // in the same process.
    void SetUp() override {
        app::ScriptCommands::RegisterBuiltins();
        app::RegisterUiScriptCommands();
        engine = std::make_unique<eng::Engine>(eng::EngineConfig{GetParam()});
        eng::ui::InstallUiSystem(*engine);
        eng::Scene& s = engine->scene();
        eng::BuildScope build(s);
        eng::SceneObject* canvas = s.CreateObject("Canvas");
        auto* c = canvas->Add<eng::ui::Canvas>();
        c->scaleMode = eng::ui::CanvasScaleMode::ScaleWithScreen;
        c->designSize = {1920, 1080};
        // A match of 1 scales by height alone. On the 1024 x 768 screen the scale is 768 / 1080 =
        // 0.711, so the canvas is 1440 units wide and a 400-unit button covers 284 pixels.
        c->match = 1;
        eng::SceneObject* start = s.CreateObject("StartScreen", &canvas->transform());
        // Anchors from corner to corner with no extra size make the start screen fill the canvas,
        // so the anchors of its children are fractions of the whole screen.
        RectLayout::Of(*start).Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        play = MakeButton(s, "PlayButton", start, {0.5f, 0.2f}, {400, 120});
        play->OnClick.Add([this] { ++clicks; });
        // Hidden, not left out: the path still leads to an object, so scripts get "is hidden" and
        // not "no object".
        MakeButton(s, "QuitButton", start, {0.9f, 0.9f}, {100, 100})->sceneObject().SetShown(false);

        // The space in the name is deliberate test input: drag-slider must take the last word as
        // the value and all before it as the path.
        eng::SceneObject* speed = Element(s, "Speed Slider", start, {0.5f, 0.5f}, {800, 40});
        speed->Add<eng::ui::Image>();
        slider = speed->Add<eng::ui::Slider>();
        eng::SceneObject* area = s.CreateObject("Area", &speed->transform());
        // On stretched anchors the size is a difference from the parent, so -40 makes the area 800
        // - 40 = 760 units wide.
        RectLayout::Of(*area).Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-40, 0});
        eng::SceneObject* handle = Element(s, "Handle", area, {0, 0.5f}, {30, 60});
        handle->Add<eng::ui::Image>();
        slider->handleRect = &RectLayout::Of(*handle);
        slider->SetWholeNumbers(true);
        slider->SetRange(0, 4);
        // Added after the range is set, so sliderEvents counts only the changes that happen once
        // the slider is ready.
        slider->OnValueChanged.Add([this](float) { ++sliderEvents; });

        eng::SceneObject* opt = Element(s, "Option", start, {0.8f, 0.5f}, {60, 60});
        opt->Add<eng::ui::Image>();
        toggle = opt->Add<eng::ui::Toggle>();
    }

    // Both anchors are the same point, so size is the element's full size in canvas units, and the
    // middle pivot centres it on that point.
    static eng::SceneObject* Element(eng::Scene& s, const char* name, eng::SceneObject* parent,
                                     Vec2 anchor, Vec2 size) {
        eng::SceneObject* go = s.CreateObject(name, &parent->transform());
        RectLayout::Of(*go).Set(anchor, anchor, {0.5f, 0.5f}, {}, size);
        return go;
    }
    static eng::ui::Button* MakeButton(eng::Scene& s, const char* name, eng::SceneObject* parent,
                                       Vec2 anchor, Vec2 size) {
        eng::SceneObject* go = Element(s, name, parent, anchor, size);
        // The Image gives the button an area that can take a press; the overlay in
        // CoveredButtonIsTappedButGetsNothing has only an Image and still blocks the pointer.
        go->Add<eng::ui::Image>();
        return go->Add<eng::ui::Button>();
    }

    // Parses and runs `text` on a 1024 x 768 screen; returns the exit code.
    int Run(const std::string& text, std::string& error) {
        app::ParsedScript script;
        // Returns before the engine is touched, so after a parse error no command of the script
        // has run, not even the good lines above the bad one.
        if (!app::ParseScript(text, script, error)) return -1;
        app::ScriptContext ctx;
        ctx.engine = engine.get();
        ctx.screenWidth = 1024;
        ctx.screenHeight = 768;
        return app::RunScript(script, ctx, 1000, error);
    }

    // The engine owns the scene, so the pointers below are valid only as long as it lives.
    std::unique_ptr<eng::Engine> engine;
    eng::ui::Button* play = nullptr;
    eng::ui::Slider* slider = nullptr;
    eng::ui::Toggle* toggle = nullptr;
    int clicks = 0, sliderEvents = 0;
};

TEST_P(UiScript, TapClicksTheButtonAtItsPath) {
    std::string error;
    // The tap comes first: the layout must already be for the script's screen.
    EXPECT_EQ(
        Run("tap Canvas/StartScreen/PlayButton\nframes 2\ntap Canvas/StartScreen/PlayButton\n",
            error),
        0)
        << error;
    // One click comes from the tap before any frame was asked for, the other from the tap after
    // two frames.
    EXPECT_EQ(clicks, 2);
}

// A probe says whether the object is there, shown, taking presses and where, and goes on
// whatever it finds: a missing or hidden object ends no run.
TEST_P(UiScript, ProbeTracesWhatItFindsAndEndsNoRun) {
    test::TraceCapture trace;
    std::string error;
    // A button that takes no presses stays shown, so the probe must report the two states
    // separately.
    play->interactable = false;
    ASSERT_EQ(Run("probe Canvas/StartScreen/PlayButton\n"
                  "probe Canvas/StartScreen/QuitButton\n"
                  "probe Canvas/Nothing Here\n"
                  "frames 1\n",
                  error),
              0)
        << error;
    const auto probes = trace.OfKind("probe");
    // The cases below index probes by their line in the script, so the count has to be right
    // first.
    ASSERT_EQ(probes.size(), 3u);
    struct Case {
        const char* text;
        size_t line;
    };
    // 1024 x 768 at a height-matched 1920 x 1080: the 400 x 120 button is 284 x 85, 20 % up.
    for (Case c : {
             // Here x is 0.5 x 1024 and y is 0.2 x 768, measured from the bottom. The other two
             // texts end with a closing brace, so a hidden or missing object must trace no
             // position or size.
             Case{"\"path\":\"Canvas/StartScreen/PlayButton\",\"found\":true,\"shown\":true,"
                  "\"enabled\":false,\"x\":512,\"y\":153.6,\"w\":284.444,\"h\":85.3333",
                  0},
             Case{"\"path\":\"Canvas/StartScreen/QuitButton\",\"found\":true,\"shown\":false,"
                  "\"enabled\":false}",
                  1},
             Case{"\"path\":\"Canvas/Nothing Here\",\"found\":false}", 2},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_NE(probes[c.line].find(c.text), std::string::npos) << probes[c.line];
    }
    play->interactable = true;
    ASSERT_EQ(Run("probe Canvas/StartScreen/PlayButton\n", error), 0) << error;
    // The capture still holds the three earlier probes, so back() picks the one just made.
    EXPECT_NE(trace.OfKind("probe").back().find("\"enabled\":true"), std::string::npos);
    EXPECT_EQ(clicks, 0);  // a probe presses nothing
}

// Where a driver outside the script (the browser tests) would press for `tap PATH`: the
// element's centre on the given screen, or the reason there is none; nothing is pressed.
TEST_P(UiScript, TapPointIsWhereTapWouldPress) {
    struct Case {
        const char* path;
        int width, height;
        bool found;
        Vec2 point;
        const char* error;
    };
    // A height-matched 1920 x 1080 canvas: the button sits at half the width, 20 % up.
    const Case cases[] = {
        {"Canvas/StartScreen/PlayButton", 1024, 768, true, {512, 153.6f}, ""},
        {"Canvas/StartScreen/PlayButton", 844, 390, true, {422, 78}, ""},
        {"Canvas/StartScreen/QuitButton",
         1024,
         768,
         false,
         {},
         "where: 'Canvas/StartScreen/QuitButton' is hidden"},
        {"Canvas/Nothing", 1024, 768, false, {}, "where: no object at 'Canvas/Nothing'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(c.width));
        Vec2 p{-1, -1};
        std::string error;
        // No script runs here, so the layout must follow the width and height passed in. The same
        // engine is asked for 844 x 390 right after 1024 x 768, and a size kept from the first
        // call would give the wrong point: 0.2 x 390 = 78, not 153.6.
        EXPECT_EQ(app::TapPoint(*engine, c.path, c.width, c.height, p, error), c.found);
        EXPECT_EQ(error, c.error);
        if (c.found) {
            EXPECT_NEAR(p.x, c.point.x, 0.01f);
            EXPECT_NEAR(p.y, c.point.y, 0.01f);
        }
    }
    EXPECT_EQ(clicks, 0);
}

TEST_P(UiScript, SliderAndToggleCommands) {
    std::string error;
    // The first drag takes the value from 0 to 3 and the second is held at the maximum of 4. That
    // makes two events, so the whole values passed on the way must raise none. The toggle starts
    // off, and one press turns it on.
    EXPECT_EQ(Run("frames 1\n"
                  "drag-slider Canvas/StartScreen/Speed Slider 3\n"
                  "toggle Canvas/StartScreen/Option\n"
                  "drag-slider Canvas/StartScreen/Speed Slider 9  # clamped to the end\n",
                  error),
              0)
        << error;
    EXPECT_EQ(slider->Value(), 4);
    EXPECT_EQ(sliderEvents, 2);
    EXPECT_TRUE(toggle->IsOn());
}

TEST_P(UiScript, FailuresStopTheRunNamingTheLine) {
    struct Case {
        const char* script;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"frames 1\ntap Canvas/StartScreen/Nope\n", 2,
         "line 2: tap: no object at 'Canvas/StartScreen/Nope'"},
        {"frames 1\n\ntap Canvas/StartScreen/QuitButton\n", 2,
         "line 3: tap: 'Canvas/StartScreen/QuitButton' is hidden"},
        {"toggle Canvas/StartScreen/PlayButton\n", 2,
         "line 1: toggle: 'Canvas/StartScreen/PlayButton' is not a toggle"},
        {"drag-slider Canvas/StartScreen 2\n", 2,
         "line 1: drag-slider: 'Canvas/StartScreen' has no slider"},
        {"tap\n", -1, "line 1: expected 'tap PATH'"},
        {"drag-slider Canvas/StartScreen/Speed Slider lots\n", -1,
         "line 1: expected 'drag-slider PATH VALUE' with a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::string error;
        EXPECT_EQ(Run(c.script, error), c.code);
        EXPECT_EQ(error, c.message);
    }
    EXPECT_EQ(clicks, 0);
}

// A slider that ignores the pointer keeps its starting value of 0. The drag checks where the value
// ended, so it fails instead of passing quietly.
TEST_P(UiScript, BlockedSliderFailsTheDrag) {
    slider->interactable = false;
    std::string error;
    EXPECT_EQ(Run("drag-slider Canvas/StartScreen/Speed Slider 2\n", error), 2);
    EXPECT_NE(error.find("line 1: drag-slider: 'Canvas/StartScreen/Speed Slider' stopped at 0"),
              std::string::npos)
        << error;
}

// A tap only promises to press at the element's centre, so the run still ends with 0 when
// something else takes the press. The log is the one place that tells.
TEST_P(UiScript, CoveredButtonIsTappedButGetsNothing) {
    // A full-screen overlay drawn over the start screen.
    eng::SceneObject* overlay =
        engine->scene().CreateObject("Overlay", &engine->scene().Find("Canvas")->transform());
    // Created after StartScreen under the same canvas, the overlay comes later in drawing order
    // and lies on top of the button.
    RectLayout::Of(*overlay).Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    overlay->Add<eng::ui::Image>();
    eng::LogCapture log;
    std::string error;
    EXPECT_EQ(Run("tap Canvas/StartScreen/PlayButton\n", error), 0) << error;
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(log.Contains("is covered by 'Canvas/Overlay'"));
}

TEST(UiScriptSetup, TapNeedsTheUiSystem) {
    app::ScriptCommands::RegisterBuiltins();
    app::RegisterUiScriptCommands();
    eng::Engine engine;
    // The object exists, so the failure cannot be put down to a wrong path.
    engine.scene().CreateObject("Button");
    app::ParsedScript script;
    std::string error;
    ASSERT_TRUE(app::ParseScript("tap Button", script, error));
    app::ScriptContext ctx;
    ctx.engine = &engine;
    // Parsing needs no engine, so the lack of a UI system shows up only here, as a run failure
    // with code 2.
    EXPECT_EQ(app::RunScript(script, ctx, 100, error), 2);
    EXPECT_EQ(error, "line 1: tap: the UI system is not installed");
}

// A workshop seen by a camera at the origin looking along +z: a box at z 10 straight ahead, a
// sphere whose shape sits 2 to the right of its object, a box behind the camera, one far off
// to the side, a box hidden behind a nearer one, and an object whose shape is switched off.
// A probe casts from the camera when the pointer goes down and notes what it hit.
struct Workshop {
    struct Probe : eng::Behaviour {
        std::vector<std::string> hits;
        void Step() override {
            // Acts only on the frame in which the pointer goes down, so each tap adds one entry
            // however long the pointer is held.
            if (!eng::Input::PointerPressed()) return;
            eng::RayHit hit;
            eng::Ray ray = eng::Camera::Main()->RayThroughScreen(eng::Input::PointerPosition());
            // A miss is noted as "nothing", so an empty list means that no press arrived at all.
            hits.push_back(eng::WorldHits::Cast(ray, hit) ? hit.sceneObject()->name : "nothing");
        }
    };

    std::unique_ptr<eng::Engine> engine;
    Probe* probe = nullptr;

    explicit Workshop(eng::PlatformKind platform) {
        engine = std::make_unique<eng::Engine>(eng::EngineConfig{platform});
        eng::ui::InstallUiSystem(*engine);
        eng::Scene& s = engine->scene();
        eng::SceneObject* cam = s.CreateObject("Camera");
        // The tag is what lets Camera::Main() find this camera.
        cam->tag = eng::Camera::kMainCameraTag;
        cam->Add<eng::Camera>();
        probe = cam->Add<Probe>();
        Box(s, "Grinder", {0, 0, 10});
        eng::SceneObject* ball = s.CreateObject("Ball");
        ball->transform().localPosition = {-2, 3, 10};
        // The offset puts the shape's centre at (0, 3, 10). A tap aimed at the object's own
        // position would land 2 units to the left of it.
        ball->Add<eng::HitSphere>()->center = {2, 0, 0};
        Box(s, "Behind", {0, 0, -5});
        Box(s, "Aside", {100, 0, 10});
        // At depth 8 the line to Back has dropped by 3 x 8 / 12 = 2, which is the height of this
        // box.
        Box(s, "Front", {0, -2, 8});  // on the line from the camera to Back
        Box(s, "Back", {0, -3, 12});
        // Only the shape is disabled; the object stays shown, so the tap must fail for want of a
        // shape and not because the object is hidden.
        Box(s, "Off", {0, 3, 20})->Get<eng::HitBox>()->SetEnabled(false);
    }
    static eng::SceneObject* Box(eng::Scene& s, const char* name, eng::Vec3 at) {
        eng::SceneObject* go = s.CreateObject(name);
        go->transform().localPosition = at;
        go->Add<eng::HitBox>();
        return go;
    }
    // Works like the fixture's Run but on an 800 x 600 screen, so straight ahead of the camera is
    // (400, 300).
    int Run(const std::string& text, std::string& error) {
        app::ParsedScript script;
        if (!app::ParseScript(text, script, error)) return -1;
        app::ScriptContext ctx;
        ctx.engine = engine.get();
        ctx.screenWidth = 800;
        ctx.screenHeight = 600;
        return app::RunScript(script, ctx, 1000, error);
    }
};

TEST(Tap3D, PressesWhereTheCameraSeesTheShapesCentre) {
    app::ScriptCommands::RegisterBuiltins();
    app::RegisterUiScriptCommands();
    for (eng::PlatformKind platform : {eng::PlatformKind::Desktop, eng::PlatformKind::Android}) {
        SCOPED_TRACE(static_cast<int>(platform));
        Workshop w(platform);
        eng::LogCapture log;
        std::string error;
        // Each tap must give exactly one press, in script order. Covering is no failure for shapes
        // either, so the code stays 0.
        EXPECT_EQ(w.Run("tap Grinder\ntap Ball\ntap Back\n", error), 0) << error;
        // Back is pressed, but the nearer box takes the cast: the log says so.
        EXPECT_EQ(w.probe->hits, (std::vector<std::string>{"Grinder", "Ball", "Front"}));
        // Comparing the whole log also proves that the two uncovered taps log nothing. Back is 3
        // down at depth 12, and at about 520 pixels per unit of slope that is 130 pixels below the
        // middle: 300 - 130 = 170.
        EXPECT_EQ(log.Lines(),
                  std::vector<std::string>{"tap: 'Back' at (400, 170) is covered by 'Front'"});
    }
}

TEST(Tap3D, FailsClearlyWhenTheCameraCannotSeeIt) {
    app::ScriptCommands::RegisterBuiltins();
    app::RegisterUiScriptCommands();
    struct Case {
        const char* script;
        // Aside is 100 across at depth 10, a slope of 10, so it lands at 400 + 10 x 519.6 = 5596
        // on a screen 800 wide. The last case shows that toggle, unlike tap, accepts only UI
        // elements.
        const char* error;
    } cases[] = {
        {"tap Behind\n", "line 1: tap: 'Behind' is not in front of the camera 'Camera'"},
        {"tap Aside\n", "line 1: tap: 'Aside' is off the screen at (5596, 300)"},
        {"tap Off\n",
         "line 1: tap: 'Off' is neither a UI element nor an object with an enabled shape"},
        {"toggle Grinder\n", "line 1: toggle: 'Grinder' is not a UI element"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Workshop w(eng::PlatformKind::Desktop);
        std::string error;
        EXPECT_EQ(w.Run(c.script, error), 2);
        EXPECT_EQ(error, c.error);
        // A refused tap must not press anywhere, not even at a point off the screen.
        EXPECT_TRUE(w.probe->hits.empty());
    }
    Workshop w(eng::PlatformKind::Desktop);
    // Hiding the camera's object is enough to leave the scene without a main camera, although the
    // object and its tag are still there.
    w.engine->scene().Find("Camera")->SetShown(false);
    std::string error;
    EXPECT_EQ(w.Run("tap Grinder\n", error), 2);
    EXPECT_EQ(error, "line 1: tap: no main camera to see 'Grinder' through");
}

// Runs every UiScript test once for each platform kind; GetParam() hands the kind to the engine in
// SetUp.
INSTANTIATE_TEST_SUITE_P(Platforms, UiScript,
                         ::testing::Values(eng::PlatformKind::Desktop, eng::PlatformKind::Android),
                         [](const auto& info) {
                             // Any kind other than Desktop is named "Phone". A third kind needs a
                             // name of its own here, because GoogleTest does not accept duplicate
                             // names in a suite.
                             return info.param == eng::PlatformKind::Desktop ? "Desktop" : "Phone";
                         });

}  // namespace
