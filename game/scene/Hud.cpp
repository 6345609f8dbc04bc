// The grinding HUD (both ways back: to the loadout and to the start screen, and the hint to
// hold), and the hurt overlay flashed in an accident, whose first child carries its text.

#include "engine/scene/ScreenMarker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/effects/PlatformDependentText.h"
#include "game/localization/LocalizationKey.h"
#include "game/scene/AssetNames.h"
#include "game/scene/SceneParts.h"
#include "game/shell/BannerSafeArea.h"
#include "game/ui/UIManager.h"

namespace scene {

namespace {
using eng::ui::Element;
namespace make = eng::ui::make;
namespace anchor = eng::ui::anchor;
}  // namespace

void BuildHud(GameScene& s) {
    Element hud = make::Panel(s.canvas.Get(), "SimulationHUD").Add<BannerSafeArea>().Hidden();
    hud.Add<eng::ScreenMarker>();
    s.ui->simulationHUD = hud.object();
    s.backToLoadoutButton = LocalButton(hud, "BackButton", "Back", false, {260, 100})
                                .Anchor(anchor::TopLeft)
                                .Pos({30, -30})
                                .Get<eng::ui::Button>();
    s.backToMenuButton = LocalButton(hud, "MenuButton", "Back to menu", false, {360, 100})
                             .Anchor(anchor::TopLeft)
                             .Pos({310, -30})
                             .Get<eng::ui::Button>();
    Element hintPanel = SkinPanel(hud, "HintPanel", false)
                            .Anchor(anchor::Bottom)
                            .Pos({0, 20})
                            .Size({1000, 90})
                            .CatchPointer(false);
    Element hint = make::Label(hintPanel, "Hint", "", look::kBodySize)
                       .Stretch({20, 0}, {-20, 0})
                       .Color(look::kInk);
    hint.Add<PlatformDependentText>([](PlatformDependentText& t) {
        t.standaloneText = LocalizationKey("Hold the mouse button down to grind");
        t.androidText = LocalizationKey("Hold your finger on the screen to grind");
        t.iosText = LocalizationKey("Hold your finger on the screen to grind");
    });

    // The hurt overlay covers the whole screen, banner strip included.
    Element hurt = make::Image(s.canvas.Get(), "HurtScreenEffect").Stretch().Hidden();
    if (auto sprite = SpriteOrNull(names::kHurt))
        hurt.Sprite(sprite);
    else
        hurt.Color({0.85f, 0.08f, 0.06f, 0.8f});
    hurt.CatchPointer(false);
    hurt.Add<eng::ScreenMarker>([](eng::ScreenMarker& m) { m.kind = eng::ScreenKind::Overlay; });
    s.hurtScreenEffect = hurt.Get<eng::ui::Image>();
    LocalLabel(hurt, "Text", "Oops!", 120)
        .Anchor(anchor::Center)
        .Size({1200, 220})
        .Style(eng::ui::FontStyle::Bold)
        .Color(look::kLight)
        .Hidden();
}

}  // namespace scene
