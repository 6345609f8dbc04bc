// The outcome screen: the picture, the title and the explanation the screen controller fills
// for the accident or the success, and the two ways on (try again from the loadout, or back to
// the start screen). The outcome pictures are the art's. Below the picture, arrows page through
// the lessons when an attempt had several faults (or a success has its disc note).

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
    // A size under the body text's: the longest note (a disc below the grinder's top speed, in
    // German at 150 %) stays above the buttons, whose long captions wrap to two lines.
    Element description = make::Label(card, "AccidentDescription", "", look::kBodySize - 2)
                              .Anchor({1, 0}, {1, 1})
                              .Pivot({1, 1})
                              .Pos({-50, -185})
                              .Size({680, -185 - 180})
                              .Align(TextAlign::TopLeft)
                              .Color(look::kInk);
    s.ui->accidentDescriptionDisplay = description.Get<eng::ui::Text>();
    // The pager under the picture, on the buttons' row (before them in the Tab order).
    for (int dir : {-1, 1}) {
        Element arrow = make::Button(card, dir < 0 ? "PreviousPage" : "NextPage",
                                     dir < 0 ? "\u25C0" : "\u25B6", 40)
                            .Anchor(anchor::BottomLeft)
                            .Pos({dir < 0 ? 50.0f : 270.0f, 60})
                            .Size({100, 100})
                            .Color(look::kQuiet)
                            .Hidden();
        arrow.Child("Label").Color(look::kLight);
        if (auto sprite = SpriteOrNull(dir < 0 ? names::kArrowLeft : names::kArrowRight))
            arrow.Sprite(sprite).Color(look::kLight).Child("Label").Text("");
        ClickSound(arrow);
        (dir < 0 ? s.ui->outcomePreviousPage : s.ui->outcomeNextPage) =
            arrow.Get<eng::ui::Button>();
    }
    Element page = make::Label(card, "PageNumber", "", look::kBodySize)
                       .Anchor(anchor::BottomLeft)
                       .Pos({150, 60})
                       .Size({120, 100})
                       .Align(TextAlign::Center)
                       .Color(look::kInk)
                       .Hidden();
    s.ui->outcomePageNumber = page.Get<eng::ui::Text>();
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
