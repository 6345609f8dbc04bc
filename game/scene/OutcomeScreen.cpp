// The outcome screen: the picture, the title and the explanation the screen controller fills
// for the accident or the success, and the two ways on (try again from the loadout, or back to
// the start screen). The outcome pictures are the art's.

#include "engine/core/Check.h"
#include "engine/scene/ScreenMarker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/scene/AssetNames.h"
#include "game/scene/SceneParts.h"
#include "game/shell/BannerSafeArea.h"
#include "game/ui/UIManager.h"

namespace scene {

namespace {
using eng::ui::Element;
namespace make = eng::ui::make;
namespace anchor = eng::ui::anchor;
using eng::ui::TextAlign;
}  // namespace

void BuildOutcomeScreen(GameScene& s) {
    Element screen = make::Panel(s.canvas.Get(), "AccidentScreen").Add<BannerSafeArea>().Hidden();
    screen.Add<eng::ScreenMarker>();
    s.ui->accidentScreen = screen.object();
    Element card =
        SkinPanel(screen, "Card", true).Anchor(anchor::Center).Pos({0, -40}).Size({1240, 640});
    Element image = make::Image(card, "AccidentImage")
                        .Anchor(anchor::Left)
                        .Pos({50, -25})
                        .Size({320, 320})
                        .CatchPointer(false);
    s.ui->accidentImage = image.Get<eng::ui::Image>();
    // The title in the card's header band.
    Element title = make::Label(card, "AccidentName", "", 46)
                        .Anchor(anchor::Top)
                        .Pos({0, -18})
                        .Size({1140, 100})
                        .Align(TextAlign::Center)
                        .Style(eng::ui::FontStyle::Bold)
                        .Color(SpriteOrNull(names::kPanelLight) ? look::kLight : look::kDanger);
    s.ui->accidentNameDisplay = title.Get<eng::ui::Text>();
    // Stretched down to just above the buttons: a longer text grows the card, and the buttons
    // on its bottom edge move down with it.
    Element description = make::Label(card, "AccidentDescription", "", look::kBodySize)
                              .Anchor({1, 0}, {1, 1})
                              .Pivot({1, 1})
                              .Pos({-50, -210})
                              .Size({680, -210 - 180})
                              .Align(TextAlign::TopLeft)
                              .Color(look::kInk);
    s.ui->accidentDescriptionDisplay = description.Get<eng::ui::Text>();
    s.outcomeRetryButton = LocalButton(card, "RetryButton", "Try again", true, {400, 120})
                               .Anchor(anchor::BottomRight)
                               .Pos({-50, 50})
                               .Get<eng::ui::Button>();
    s.outcomeMenuButton = LocalButton(card, "MenuButton", "Back to menu", false, {400, 120})
                              .Anchor(anchor::BottomRight)
                              .Pos({-480, 50})
                              .Get<eng::ui::Button>();
    s.ui->facebreakSprite = SpriteNamed(names::kFacebreak, GS_CALLER);
    s.ui->handbreakSprite = SpriteNamed(names::kHandbreak, GS_CALLER);
    s.ui->successSprite = SpriteNamed(names::kSuccess, GS_CALLER);
}

}  // namespace scene
