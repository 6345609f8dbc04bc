// The three modal dialogs on the dialog canvas: the caution before the loadout (any button
// goes on), the warning (button 0 changes the gear, button 1 carries on) and the quit prompt
// (button 0 quits, button 1 stays). Titles and messages are written by the dialog itself in
// the current language; the button captions follow the language on their own.

#include <algorithm>
#include <initializer_list>

#include "engine/scene/ScreenMarker.h"
#include "engine/ui/Button.h"
#include "game/scene/AssetNames.h"
#include "game/scene/BarClearOfDialogs.h"
#include "game/scene/SceneParts.h"
#include "game/shell/BannerSafeArea.h"
#include "game/ui/DialogueBox.h"
#include "game/ui/UIManager.h"

namespace scene {

namespace {
using eng::ui::Element;
namespace make = eng::ui::make;
namespace anchor = eng::ui::anchor;
using eng::ui::TextAlign;

// The plain panel picture's edge inside its frame: 6 of 512 pixels at the sides, 6 of 384 at
// the top.
constexpr float kPanelSideInset = 6.0f / 512, kPanelTopInset = 6.0f / 384;
// The buttons' row, from the frame's bottom edge: the message ends above it. Tall enough
// for a caption of two lines.
constexpr float kButtonsTop = 150;

struct ButtonSpec {
    const char* name;
    const char* key;
    bool primary;
};

DialogueBox* Dialog(const eng::Parent& parent, std::string name, eng::Vec2 size,
                    eng::Rgba titleColor, std::initializer_list<ButtonSpec> buttons,
                    bool titled = true) {
    Element dialog =
        make::Dialog(parent, std::move(name), size, look::kDimmer, look::kPaper).Hidden();
    // Centred above the banner strip, and grown with a long message only as far as its top.
    dialog.Add<BannerSafeArea>();
    Element frame = dialog.Child("Frame");
    // The title band's height, from the built size: it stays when the frame grows.
    // Untitled, no band: the message has the frame to itself.
    const float band = titled ? std::clamp(size.y * 0.27f, 110.0f, 130.0f) : 22;
    // A plain panel with the title band laid over its top (white titles on the band), so a
    // grown frame keeps its band's height and the message's place under it.
    if (auto skin = SpriteOrNull(names::kPanelDark)) frame.Sprite(skin).Color(look::kLight);
    auto bandPicture = titled ? SpriteOrNull(names::kDialogBand) : nullptr;
    if (bandPicture) {
        // The panel picture's visible edge lies a little inside the frame.
        make::Image(frame, "Band", bandPicture)
            .Anchor({0, 1}, {1, 1})
            .Pivot(anchor::Top)
            .Pos({0, -size.y * kPanelTopInset})
            .Size({-2 * size.x * kPanelSideInset, band})
            .CatchPointer(false);
        titleColor = look::kLight;
    }
    Element title = make::Label(frame, "Title", "", look::kHeadingSize)
                        .Anchor(anchor::Top)
                        .Pos({0, -(band - 90) * 0.5f - size.y * kPanelTopInset})
                        .Size({size.x - 80, 90})
                        .Style(eng::ui::FontStyle::Bold)
                        .Color(titleColor);
    Element message = make::Label(frame, "Message", "", look::kBodySize)
                          .Stretch({50, kButtonsTop + 22}, {-50, -band - 30})
                          .Align(TextAlign::TopLeft)
                          .Color(look::kInk);
    std::vector<eng::Ref<eng::ui::Button>> made;
    const float n = static_cast<float>(buttons.size());
    // Wide dialogs get wide buttons, so fewer captions wrap at the larger text sizes.
    const float w = std::min(std::max(380.0f, size.x * 0.4f), (size.x - 80 - 30 * (n - 1)) / n);
    float x = -(w * n + 30 * (n - 1)) * 0.5f + w * 0.5f;
    for (const ButtonSpec& b : buttons) {
        Element button = LocalButton(frame, b.name, b.key, b.primary, {w, kButtonsTop - 30})
                             .Anchor(anchor::Bottom)
                             .Pos({x, 30});
        made.push_back(button.Get<eng::ui::Button>());
        x += w + 30;
    }
    dialog.Add<eng::ScreenMarker>([](eng::ScreenMarker& m) { m.kind = eng::ScreenKind::Dialog; });
    DialogueBox* box = nullptr;
    dialog.Add(box);
    box->title = title.Get<eng::ui::Text>();
    box->message = message.Get<eng::ui::Text>();
    box->buttons = made;
    return box;
}

}  // namespace

void BuildDialogs(GameScene& s) {
    eng::SceneObject* on = s.dialogCanvas.Get();
    s.ui->introPopup =
        Dialog(on, "IntroPopup", {1100, 520}, look::kDanger, {{"OkButton", "OK", true}});
    // Button 0 changes the gear, button 1 carries on.
    s.ui->warningPopup =
        Dialog(on, "WarningPopup", {1400, 560}, look::kDanger,
               {{"ChangeGearButton", "Change gear", true}, {"ContinueButton", "Continue", false}});
    // Built for one problem; it grows for more. Its longest message names all five, which
    // still fit above the strip at the largest text size.
    if (eng::ui::Text* m = s.ui->warningPopup->message.Get()) {
        m->fontSize = 24;
        m->lineSpacing = 0.95f;
    }
    // Button 0 ends the program, button 1 closes the prompt. It has no title.
    s.quitPrompt = Dialog(on, "QuitPrompt", {900, 380}, look::kInk,
                          {{"QuitButton", "Quit", false}, {"StayButton", "No", true}}, false);
    if (eng::ui::Text* m = s.quitPrompt->message.Get()) m->alignment = TextAlign::Center;
    // The bar, drawn over the dialogs and the outcome card, steps aside for them.
    if (eng::SceneObject* bar = s.ui->selectedItemsHUD.Get()) {
        auto* clear = bar->Add<BarClearOfDialogs>();
        clear->avoid.emplace_back(s.ui->languageButton);
        for (DialogueBox* d :
             {s.ui->warningPopup.Get(), s.ui->introPopup.Get(), s.quitPrompt.Get()})
            if (eng::Transform* f = d ? d->transform().Find("Frame") : nullptr)
                clear->frames.emplace_back(&f->sceneObject());
        if (eng::SceneObject* outcome = s.ui->accidentScreen.Get())
            if (eng::Transform* card = outcome->transform().Find("Card"))
                clear->frames.emplace_back(&card->sceneObject());
    }
}

}  // namespace scene
