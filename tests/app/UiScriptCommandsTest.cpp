#include "app/UiScriptCommands.h"

#include <gtest/gtest.h>

#include <string>

#include "app/Script.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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
    void SetUp() override {
        app::ScriptCommands::RegisterBuiltins();
        app::RegisterUiScriptCommands();
        engine = std::make_unique<eng::Engine>(eng::EngineConfig{GetParam()});
        eng::ui::InstallUiSystem(*engine);
        eng::Scene& s = engine->scene();
        eng::BuildScope build(s);
        eng::GameObject* canvas = s.CreateObject("Canvas");
        auto* c = canvas->AddComponent<eng::ui::Canvas>();
        c->scaleMode = eng::ui::CanvasScaleMode::ScaleWithScreenSize;
        c->referenceResolution = {1920, 1080};
        c->matchWidthOrHeight = 1;
        eng::GameObject* start = s.CreateObject("StartScreen", &canvas->transform());
        RectLayout::Of(*start).Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
        play = MakeButton(s, "PlayButton", start, {0.5f, 0.2f}, {400, 120});
        play->OnClick.Add([this] { ++clicks; });
        MakeButton(s, "QuitButton", start, {0.9f, 0.9f}, {100, 100})->gameObject().SetActive(false);

        eng::GameObject* speed = Element(s, "Speed Slider", start, {0.5f, 0.5f}, {800, 40});
        speed->AddComponent<eng::ui::Image>();
        slider = speed->AddComponent<eng::ui::Slider>();
        eng::GameObject* area = s.CreateObject("Area", &speed->transform());
        RectLayout::Of(*area).Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-40, 0});
        eng::GameObject* handle = Element(s, "Handle", area, {0, 0.5f}, {30, 60});
        handle->AddComponent<eng::ui::Image>();
        slider->handleRect = &RectLayout::Of(*handle);
        slider->SetWholeNumbers(true);
        slider->SetRange(0, 4);
        slider->OnValueChanged.Add([this](float) { ++sliderEvents; });

        eng::GameObject* opt = Element(s, "Option", start, {0.8f, 0.5f}, {60, 60});
        opt->AddComponent<eng::ui::Image>();
        toggle = opt->AddComponent<eng::ui::Toggle>();
    }

    static eng::GameObject* Element(eng::Scene& s, const char* name, eng::GameObject* parent,
                                    Vec2 anchor, Vec2 size) {
        eng::GameObject* go = s.CreateObject(name, &parent->transform());
        RectLayout::Of(*go).Set(anchor, anchor, {0.5f, 0.5f}, {}, size);
        return go;
    }
    static eng::ui::Button* MakeButton(eng::Scene& s, const char* name, eng::GameObject* parent,
                                       Vec2 anchor, Vec2 size) {
        eng::GameObject* go = Element(s, name, parent, anchor, size);
        go->AddComponent<eng::ui::Image>();
        return go->AddComponent<eng::ui::Button>();
    }

    // Parses and runs `text` on a 1024 x 768 screen; returns the exit code.
    int Run(const std::string& text, std::string& error) {
        app::ParsedScript script;
        if (!app::ParseScript(text, script, error)) return -1;
        app::ScriptContext ctx;
        ctx.engine = engine.get();
        ctx.screenWidth = 1024;
        ctx.screenHeight = 768;
        return app::RunScript(script, ctx, 1000, error);
    }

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
    EXPECT_EQ(clicks, 2);
}

TEST_P(UiScript, SliderAndToggleCommands) {
    std::string error;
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

TEST_P(UiScript, BlockedSliderFailsTheDrag) {
    slider->interactable = false;
    std::string error;
    EXPECT_EQ(Run("drag-slider Canvas/StartScreen/Speed Slider 2\n", error), 2);
    EXPECT_NE(error.find("line 1: drag-slider: 'Canvas/StartScreen/Speed Slider' stopped at 0"),
              std::string::npos)
        << error;
}

TEST_P(UiScript, CoveredButtonIsTappedButGetsNothing) {
    // A full-screen overlay drawn over the start screen.
    eng::GameObject* overlay =
        engine->scene().CreateObject("Overlay", &engine->scene().Find("Canvas")->transform());
    RectLayout::Of(*overlay).Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    overlay->AddComponent<eng::ui::Image>();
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
    engine.scene().CreateObject("Button");
    app::ParsedScript script;
    std::string error;
    ASSERT_TRUE(app::ParseScript("tap Button", script, error));
    app::ScriptContext ctx;
    ctx.engine = &engine;
    EXPECT_EQ(app::RunScript(script, ctx, 100, error), 2);
    EXPECT_EQ(error, "line 1: tap: the UI system is not installed");
}

INSTANTIATE_TEST_SUITE_P(Platforms, UiScript,
                         ::testing::Values(eng::PlatformKind::Desktop, eng::PlatformKind::Android),
                         [](const auto& info) {
                             return info.param == eng::PlatformKind::Desktop ? "Desktop" : "Phone";
                         });

}  // namespace
