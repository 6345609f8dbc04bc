// The splash screen, over everything on the screens' canvas until the start screen shows: the
// art, the game's name, and the progress fill the screen controller advances.

#include "engine/scene/ScreenMarker.h"
#include "engine/ui/Image.h"
#include "game/scene/AssetNames.h"
#include "game/scene/SceneParts.h"

namespace scene {

namespace {
using eng::ui::Element;
namespace make = eng::ui::make;
namespace anchor = eng::ui::anchor;
}  // namespace

void BuildSplash(GameScene& s) {
    Element splash = make::Panel(s.canvas.Get(), "SplashScreen", {0.09f, 0.08f, 0.07f, 1});
    splash.Add<eng::ScreenMarker>();
    s.splashScreen = splash.object();
    if (auto art = SpriteOrNull(names::kSplash)) {
        // The art keeps its shape, filling the screen's height.
        float aspect = art->Size().y > 0 ? art->Size().x / art->Size().y : 16.0f / 9.0f;
        make::Image(splash, "Art", art)
            .Anchor(anchor::Center)
            .Size({1080 * aspect, 1080})
            .CatchPointer(false);
    }
    make::Label(splash, "Title", "Grinder Safety", 96)
        .Anchor(anchor::Center)
        .Pos({0, 120})
        .Size({1400, 160})
        .Style(eng::ui::FontStyle::Bold)
        .Color(look::kAccent);
    LocalLabel(splash, "Loading", "Loading...", look::kBodySize)
        .Anchor(anchor::Center)
        .Pos({0, -70})
        .Size({800, 60})
        .Color(look::kLight);
    Element bar = make::Image(splash, "ProgressBar")
                      .Anchor(anchor::Center)
                      .Pos({0, -150})
                      .Size({900, 36})
                      .Color({1, 1, 1, 0.15f});
    Element fill = make::Image(bar, "SplashFill").Stretch({4, 4}, {-4, -4}).Color(look::kAccent);
    if (auto sprite = SpriteOrNull(names::kSplashFill)) fill.Sprite(sprite).Color(look::kLight);
    if (auto* image = fill.Get<eng::ui::Image>()) {
        image->filled = true;
        image->fillDirection = eng::ui::FillDirection::LeftToRight;
        image->SetFillAmount(0);
    }
    s.splashFill = fill.object();
}

}  // namespace scene
