// The splash screen, over everything on the screens' canvas until the start screen shows: the
// art, the game's name, and the progress fill the screen controller advances.

#include "engine/scene/ScreenMarker.h"
#include "engine/ui/Image.h"
#include "game/scene/AssetNames.h"
#include "game/scene/SceneParts.h"
#include "game/ui/UIManager.h"

namespace scene {

namespace {
using eng::ui::Element;
namespace make = eng::ui::make;
namespace anchor = eng::ui::anchor;
}  // namespace

void BuildSplash(GameScene& s) {
    Element splash = make::Panel(s.canvas.Get(), "SplashScreen", {0.09f, 0.08f, 0.07f, 1});
    splash.Add<eng::ScreenMarker>();
    s.ui->splashScreen = splash.object();
    // The art carries the game's name; it keeps its shape, filling the screen's height from the
    // left edge, so a narrow screen loses some of its right side, never the name. Without it the
    // name is a label in the middle.
    auto art = SpriteOrNull(names::kSplash);
    if (art) {
        float aspect = art->Size().y > 0 ? art->Size().x / art->Size().y : 16.0f / 9.0f;
        make::Image(splash, "Art", art)
            .Anchor(anchor::Left)
            .Pivot({0, 0.5f})
            .Size({1080 * aspect, 1080})
            .CatchPointer(false);
    } else {
        make::Label(splash, "Title", "Grinder Safety", 96)
            .Anchor(anchor::Center)
            .Pos({0, 120})
            .Size({1400, 160})
            .Style(eng::ui::FontStyle::Bold)
            .Color(look::kAccent);
    }
    // Progress over the bench at the bottom, clear of the banner strip.
    // On a dark band: the bench behind it is light in places.
    Element band = make::Panel(splash, "LoadingBand", look::kPanel)
                       .Anchor(anchor::Bottom)
                       .Pos({0, art ? 150.0f : 462.0f})
                       .Size({440, 66})
                       .CatchPointer(false);
    LocalLabel(band, "Loading", "Loading...", look::kBodySize)
        .Stretch({10, 0}, {-10, 0})
        .Style(eng::ui::FontStyle::Bold)
        .Color(look::kLight);
    Element bar = make::Image(splash, "ProgressBar")
                      .Anchor(anchor::Bottom)
                      .Pos({0, art ? 112.0f : 380.0f})
                      .Size({900, 36})
                      .Color({0, 0, 0, 0.35f});
    if (auto track = SpriteOrNull(names::kSplashTrack)) bar.Sprite(track).Color(look::kLight);
    Element fill = make::Image(bar, "SplashFill").Stretch({4, 4}, {-4, -4}).Color(look::kAccent);
    if (auto sprite = SpriteOrNull(names::kSplashFill)) fill.Sprite(sprite).Color(look::kLight);
    if (auto* image = fill.Get<eng::ui::Image>()) {
        image->filled = true;
        image->fillDirection = eng::ui::FillDirection::LeftToRight;
        image->SetFillAmount(0);
    }
    s.ui->splashFill = fill.object();
}

}  // namespace scene
