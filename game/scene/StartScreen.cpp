// The start screen over the workshop's wide view: the title card with Play, the fact of the
// day at the bottom, and the partner link.

#include "engine/scene/ScreenMarker.h"
#include "engine/ui/Button.h"
#include "game/scene/AssetNames.h"
#include "game/scene/SceneParts.h"
#include "game/shell/BannerSafeArea.h"
#include "game/ui/RizurIvovideTip.h"
#include "game/ui/UIManager.h"

namespace scene {

namespace {
using eng::ui::Element;
namespace make = eng::ui::make;
namespace anchor = eng::ui::anchor;
}  // namespace

void BuildStartScreen(GameScene& s) {
    Element screen = make::Panel(s.canvas.Get(), "StartScreen").Add<BannerSafeArea>().Hidden();
    screen.Add<eng::ScreenMarker>();
    s.ui->startScreen = screen.object();

    Element card =
        SkinPanel(screen, "TitleCard", false).Anchor(anchor::Left).Pos({60, 110}).Size({700, 450});
    // The game's name is its brand: the same in every language.
    make::Label(card, "Title", "Grinder Safety", look::kTitleSize)
        .Anchor(anchor::Top)
        .Pos({0, -50})
        .Size({640, 100})
        .Style(eng::ui::FontStyle::Bold)
        .Color(look::kAccentDark);  // the bright orange does not read on the light card
    // Already large, it keeps its size at every text size, so it stays on its line.
    if (auto* t = card.Child("Title").Get<eng::ui::Text>()) t->followsTextScale = false;
    make::Image(card, "Rule")
        .Anchor(anchor::Top)
        .Pos({0, -165})
        .Size({560, 6})
        .Color(look::kAccent)
        .CatchPointer(false);
    s.playButton = LocalButton(card, "PlayButton", "Play", true, {440, 140})
                       .Anchor(anchor::Bottom)
                       .Pos({0, 65})
                       .FontSize(48)
                       .Get<eng::ui::Button>();

    Element factPanel =
        SkinPanel(screen, "FactPanel", false).Anchor(anchor::Bottom).Pos({0, 20}).Size({1340, 190});
    Element fact = make::Label(factPanel, "FactLabel", "", look::kBodySize)
                       .Stretch({30, 16}, {-30, -16})
                       .Color(look::kInk)
                       .Align(eng::ui::TextAlign::MiddleLeft);
    fact.Add<RizurIvovideTip>([&](RizurIvovideTip& t) {
        t.tipText = fact.Get<eng::ui::Text>();
        s.factOfTheDay = &t;
    });

    // The partner's link: its brand name, like the game's, is not translated.
    Element partner = make::Button(screen, "PartnerLink", "Morvell", look::kSmallSize)
                          .Anchor(anchor::TopLeft)
                          .Pos({30, -30})
                          .Size({220, 70})
                          .Color(look::kPanel);
    partner.Child("Label").Color(look::kAccent).Style(eng::ui::FontStyle::Bold);
    if (auto skin = SpriteOrNull(names::kPanelDark)) partner.Sprite(skin).Color(look::kLight);
    // A deeper orange than the title's: small text needs 4.5:1 on the light skin.
    partner.Child("Label").Color({0.60f, 0.27f, 0.03f, 1});
    ClickSound(partner);
    s.partnerLink = partner.object();
}

}  // namespace scene
