// The grinding HUD (both ways back: to the loadout and to the start screen, the hint to hold
// for the input in use and the held countdown's bar), the hint beside the 3D loadout button,
// and the hurt overlay flashed in an accident, whose first child carries its text.

#include "engine/scene/ScreenMarker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/effects/ScreenPin.h"
#include "game/input/Button3D.h"
#include "game/localization/LocalizationKey.h"
#include "game/scene/AssetNames.h"
#include "game/scene/SceneParts.h"
#include "game/scene/Workshop.h"
#include "game/shell/BannerSafeArea.h"
#include "game/ui/GrindHint.h"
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
    s.backToMenuButton = LocalButton(hud, "MenuButton", "Back to menu", false, {480, 100})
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
    // How long to hold: a bar that fills while the hold goes on, where the hint was.
    Element bar = make::Image(hud, "HoldBar")
                      .Anchor(anchor::Bottom)
                      .Pos({0, 45})
                      .Size({900, 40})
                      .Color(look::kPanel)
                      .CatchPointer(false)
                      .Hidden();
    Element fill = make::Image(bar, "HoldFill").Stretch({5, 5}, {-5, -5}).Color(look::kAccent);
    if (auto* image = fill.Get<eng::ui::Image>()) {
        image->filled = true;
        image->fillDirection = eng::ui::FillDirection::LeftToRight;
        image->SetFillAmount(0);
    }
    hud.Add<GrindHint>([&](GrindHint& g) {
        g.text = hint.Get<eng::ui::Text>();
        g.hint = hintPanel.object();
        g.bar = bar.object();
        g.fill = fill.Get<eng::ui::Image>();
    });

    // Beside the 3D button while it waits: the one step that would otherwise say nothing.
    Element buttonHint = SkinPanel(s.canvas.Get(), "LoadoutButtonHint", false)
                             .Pivot({0, 0.5f})
                             .Size({600, 96})
                             .CatchPointer(false)
                             .Hidden();
    LocalLabel(buttonHint, "Text", "Tap the helmet to choose your gear", look::kBodySize)
        .Stretch({84, 8}, {-24, -8})
        .Align(eng::ui::TextAlign::MiddleLeft)
        .Color(look::kInk);
    Element arrow = make::Label(buttonHint, "Arrow", "\u25C0", 36)
                        .Anchor(anchor::Left)
                        .Pivot({0, 0.5f})
                        .Pos({34, 0})
                        .Size({40, 50})
                        .Align(eng::ui::TextAlign::Center)
                        .Color(look::kInk);
    // A mark, not words: it keeps its size at every text size.
    if (auto* t = arrow.Get<eng::ui::Text>()) t->followsTextScale = false;
    eng::SceneObject* button3d =
        s.showLoadoutButtonItem ? &s.showLoadoutButtonItem->sceneObject() : nullptr;
    buttonHint.Add<ScreenPin>([&](ScreenPin& p) {
        p.target = button3d;
        p.targetOffset = {0, 0.3f * layout::kMetre, 0};  // the sign's middle, over its post
        p.shift = {70, 0};
    });
    s.ui->loadoutButtonHint = buttonHint.object();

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
