// The gear loadout screen: a column on the left with the category's heading, the front item's
// name and description with the arrows that turn the ring (the popup shown while a carousel is
// open), the grinder-speed panel (the speed advice, the slider and one toggle per speed step),
// and Done; and the confirmation on the model with its confirm and back controls. The labels
// the screen controller writes (heading, name, description, speed) carry no localized-label
// behaviour of their own: the controller writes them in the current language.

#include "engine/scene/ScreenMarker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/VerticalStack.h"
#include "game/core/StaticData.h"
#include "game/effects/GearSelectionScreen.h"
#include "game/localization/LocalizedText.h"
#include "game/scene/AssetNames.h"
#include "game/scene/HideWhileShown.h"
#include "game/scene/LoadoutSummary.h"
#include "game/scene/SceneParts.h"
#include "game/scene/WidenWithText.h"
#include "game/shell/BannerSafeArea.h"
#include "game/ui/RPMSlider.h"
#include "game/ui/UIManager.h"

namespace scene {

namespace {
using eng::ui::Element;
namespace make = eng::ui::make;
namespace anchor = eng::ui::anchor;
using eng::ui::TextAlign;

constexpr float kColumnWidth = 580;
constexpr float kColumnLeft = 40;
constexpr float kArrowWidth = 120, kArrowGap = 16;

// Across the column, however wide the text size makes it.
Element ColumnLabel(const eng::Parent& parent, std::string name, float top, float height,
                    float size) {
    return make::Label(parent, std::move(name), "", size)
        .Anchor({0, 1}, {1, 1})
        .Pivot({0, 1})
        .Pos({0, -top})
        .Size({0, height})
        .Align(TextAlign::TopLeft)
        .Color(look::kInk);
}

void BuildSpeedPanel(GameScene& s, const Element& column) {
    StaticData* d = s.catalogue.Get();
    const int steps = d ? static_cast<int>(d->grinderInfos.size()) : 0;
    Element panel = make::Panel(column, "RPMSlider").Stretch();
    // A little below the heading's box, so the heading's lines never touch the advice.
    Element text = ColumnLabel(panel, "GrindingSpeedText", 158, 372, 28);
    s.ui->GrindingSpeedText = text.Get<eng::ui::Text>();

    // Short enough that the last step's number, right of its toggle, stays on the column.
    const float width = kColumnWidth - 80;
    Element slider =
        make::Slider(panel, "Slider", 0, static_cast<float>(std::max(0, steps - 1)), 0, true)
            .Anchor(anchor::TopLeft)
            .Pos({20, -536})
            .Size({width, 44});
    if (auto track = SpriteOrNull(names::kSliderTrack)) slider.Sprite(track).Color(look::kLight);
    slider.Child("Track/Fill").Color(look::kAccent);
    if (auto handle = SpriteOrNull(names::kSliderHandle))
        slider.Child("Track/Handle").Sprite(handle);
    // One toggle per step, under the step's place on the slider, in one group.
    Element group = make::ToggleGroup(panel, "Steps", false)
                        .Anchor(anchor::TopLeft)
                        .Pos({20, -586})
                        .Size({width, 72});
    std::vector<eng::Ref<eng::ui::Toggle>> toggles;
    const float handle = 40;  // the slider's handle width: its centre travels the track inset
    for (int i = 0; i < steps; ++i) {
        float t = steps > 1 ? static_cast<float>(i) / static_cast<float>(steps - 1) : 0.5f;
        float x = handle * 0.5f + t * (width - handle);
        Element toggle = make::Toggle(group, "Step" + std::to_string(i + 1), std::to_string(i + 1),
                                      group, i == 0)
                             .Anchor(anchor::Left)
                             .Pos({x - 36 - 28 * t, 0})  // the last label stays on the panel
                             .Size({110, 72});
        toggle.Child("Background").Size({64, 64}).Color(look::kPaper);
        toggle.Child("Background/Checkmark").Color(look::kAccent);
        if (auto off = SpriteOrNull(names::kToggleOff))
            toggle.Child("Background").Sprite(off).Color(look::kLight);
        if (auto on = SpriteOrNull(names::kToggleOn))
            toggle.Child("Background/Checkmark").Sprite(on).Color(look::kLight).Stretch();
        toggle.Child("Label").Stretch({72, 0}, {0, 0}).Color(look::kInk).FontSize(look::kBodySize);
        toggles.push_back(toggle.Get<eng::ui::Toggle>());
    }
    panel.Add<RPMSlider>([&](RPMSlider& r) {
        r.slider = slider.Get<eng::ui::Slider>();
        r.toggles = toggles;
        r.value = 0;
        s.ui->rpmSlider = &r;
    });
}

void BuildModelView(GameScene& s, const Element& screen, const Element& column) {
    // The frame takes every press over the loadout while the model is looked at (it draws
    // nothing itself, so the model stays bright).
    Element view = make::Panel(screen, "ModelView", {0, 0, 0, 0.01f}).Hidden();
    view.Add<eng::ScreenMarker>();
    view.Add<HideWhileShown>([&](HideWhileShown& h) { h.hides = {column.object()}; });
    s.ui->modelView = view.object();
    // First child: the confirmation controls, shown once the model has arrived.
    Element controls = make::Panel(view, "Controls").Stretch().Hidden();
    // One column at the right edge, clear of the enlarged worker in the middle on a 4:3 screen
    // too: Confirm at the bottom, Back over it, the hint over both.
    Element confirm = LocalButton(controls, "ConfirmButton", "Confirm", true, {460, 120})
                          .Anchor(anchor::BottomRight)
                          .Pivot({1, 0})
                          .Pos({-50, 40});
    Element back = LocalButton(controls, "BackButton", "Back", false, {460, 110})
                       .Anchor(anchor::BottomRight)
                       .Pivot({1, 0})
                       .Pos({-50, 180});
    // On a backing of its own: text straight over the 3D view does not read everywhere.
    Element hintBacking = SkinPanel(controls, "DragHintBacking", false)
                              .Anchor(anchor::BottomRight)
                              .Pivot({1, 0})
                              .Pos({-40, 310})
                              .Size({480, 110})
                              .CatchPointer(false);
    LocalLabel(hintBacking, "DragHint", "Drag to turn the model", look::kBodySize)
        .Stretch({30, 12}, {-30, -12})
        .Align(TextAlign::Center);
    s.modelConfirmButton = confirm.Get<eng::ui::Button>();
    s.modelBackButton = back.Get<eng::ui::Button>();
    // The frame stands where the loadout's column was (the column hides with it).
    // A share of the width rather than a fixed one: on a 4:3 screen the enlarged model in the
    // middle stays clear of it.
    const float coverWidth = kColumnLeft + kColumnWidth + 30;
    const float margin = coverWidth - kColumnWidth;
    Element cover = SkinPanel(view, "Cover", false)
                        .Anchor({0, 0}, {coverWidth / look::kReference.x, 1})
                        .Pivot({0, 0.5f})
                        .Pos({0, 0})
                        .Size({0, 0});
    Element heading = LocalLabel(cover, "Heading", "Confirm", look::kHeadingSize)
                          .Anchor({0, 1}, {1, 1})
                          .Pivot(anchor::Top)
                          .Pos({0, -60})
                          .Size({-margin, 90})
                          .Style(eng::ui::FontStyle::Bold)
                          .Color(look::kAccentDark);
    // Already large, like the start screen's title: it keeps its size so the summary below
    // keeps the column's height at every text size.
    if (auto* t = heading.Get<eng::ui::Text>()) t->followsTextScale = false;
    // The loadout in words, beside the worker who wears it.
    // Seven headings and names: a size and spacing that keep them on the column at the largest
    // text size too.
    Element summary = make::Label(cover, "Summary", "", look::kSmallSize)
                          .Anchor({0, 1}, {1, 1})
                          .Pivot(anchor::Top)
                          .Pos({0, -170})
                          .Size({-margin, 700})
                          .Align(TextAlign::TopLeft)
                          .Color(look::kInk);
    if (auto* t = summary.Get<eng::ui::Text>()) t->lineSpacing = 0.9f;
    summary.Add<LoadoutSummary>([&](LoadoutSummary& l) { l.label = summary.Get<eng::ui::Text>(); });
    s.loadoutSummary = summary.Get<eng::ui::Text>();
}

}  // namespace

void BuildLoadoutScreen(GameScene& s) {
    Element screen = make::Panel(s.canvas.Get(), "LoadoutScreen").Add<BannerSafeArea>().Hidden();
    screen.Add<eng::ScreenMarker>().Add<GearSelectionScreen>();
    s.ui->loadoutScreen = screen.object();
    Element column = SkinPanel(screen, "Column", false)
                         .Anchor({0, 0}, {0, 1})
                         .Pivot({0, 0.5f})
                         .Pos({kColumnLeft - 20, 0})
                         .Size({kColumnWidth + 40, -40});
    // Larger text gets a wider column; the right of the screen stays the selected-items bar's
    // and the language button's (the bar narrows with the screen, so a share of the width).
    column.Add<WidenWithText>([](WidenWithText& w) {
        w.perScale = 2 * 220;  // 800 at 150 %
        w.maxShare = 0.56f;
    });
    Element inner = make::Panel(column, "Inner").Stretch({20, 20}, {-20, -20});
    Element header = ColumnLabel(inner, "Header", 6, 150, 36).Style(eng::ui::FontStyle::Bold);
    s.ui->loadoutHeader = header.Get<eng::ui::Text>();
    // A heading's lines sit closer than the body's (three of them at the largest text size).
    if (eng::ui::Text* t = s.ui->loadoutHeader.Get()) t->lineSpacing = 0.92f;

    // Shown while a carousel category is open.
    Element popup = make::Panel(inner, "LoadoutPopup").Stretch();
    s.ui->loadoutPopup = popup.object();
    Element name = ColumnLabel(popup, "ItemName", 168, 124, 34)
                       .Style(eng::ui::FontStyle::Bold)
                       .Color(look::kAccentDark);
    s.ui->itemNameDisplay = name.Get<eng::ui::Text>();
    Element description = ColumnLabel(popup, "ItemDescription", 300, 310, 30);
    s.ui->itemDescriptionDisplay = description.Get<eng::ui::Text>();
    // On Done's row, left of it: the column's height is the description's.
    for (int dir : {-1, 1}) {
        Element arrow = make::Button(popup, dir < 0 ? "LeftArrow" : "RightArrow",
                                     dir < 0 ? "\u25C0" : "\u25B6", 44)
                            .Anchor(anchor::BottomLeft)
                            .Pos({dir < 0 ? 0.0f : kArrowWidth + kArrowGap, 10})
                            .Size({kArrowWidth, 100})
                            .Color(look::kQuiet);
        arrow.Child("Label").Color(look::kLight);
        if (auto sprite = SpriteOrNull(dir < 0 ? names::kArrowLeft : names::kArrowRight))
            arrow.Sprite(sprite).Color(look::kLight).Child("Label").Text("");
        ClickSound(arrow);
        (dir < 0 ? s.leftArrowButton : s.rightArrowButton) = arrow.Get<eng::ui::Button>();
    }

    BuildSpeedPanel(s, inner);
    // Grown texts push what lies below them down the column, as far as Done.
    inner.Add<eng::ui::VerticalStack>([&](eng::ui::VerticalStack& stack) {
        stack.floor = 110 + 4;
        for (const char* path :
             {"Header", "LoadoutPopup/ItemName", "LoadoutPopup/ItemDescription",
              "RPMSlider/GrindingSpeedText", "RPMSlider/Slider", "RPMSlider/Steps"})
            if (eng::Transform* t = inner->transform().Find(path))
                stack.items.push_back(&t->sceneObject());
    });

    // Right of the arrows, to the column's edge.
    const float doneLeft = 2 * kArrowWidth + kArrowGap + 24;
    s.doneButton = LocalButton(inner, "DoneButton", "Done", true, {360, 110})
                       .Anchor({0, 0}, {1, 0})
                       .Pivot({0, 0})
                       .Pos({doneLeft, 0})
                       .Size({-doneLeft, 110})
                       .Get<eng::ui::Button>();
    s.ui->doneButton = s.doneButton;

    BuildModelView(s, screen, column);
}

}  // namespace scene
