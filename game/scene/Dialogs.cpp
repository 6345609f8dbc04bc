// The three modal dialogs on the dialog canvas: the caution before the loadout (any button
// goes on), the warning (button 0 changes the gear, button 1 carries on) and the quit prompt
// (button 0 quits, button 1 stays). Titles and messages are written by the dialog itself in
// the current language; the button captions follow the language on their own.

#include <initializer_list>

#include "engine/scene/ScreenMarker.h"
#include "engine/ui/Button.h"
#include "game/scene/AssetNames.h"
#include "game/scene/SceneParts.h"
#include "game/ui/DialogueBox.h"

namespace scene {

namespace {
using eng::ui::Element;
namespace make = eng::ui::make;
namespace anchor = eng::ui::anchor;
using eng::ui::TextAnchor;

// The art's dialog picture: its header band's share of the height.
constexpr float kHeaderBand = 0.22f;

struct ButtonSpec {
    const char* name;
    const char* key;
    bool primary;
};

DialogueBox* Dialog(const eng::Parent& parent, std::string name, eng::Vec2 size,
                    eng::Rgba titleColor, std::initializer_list<ButtonSpec> buttons) {
    Element dialog =
        make::Dialog(parent, std::move(name), size, look::kDimmer, look::kPaper).Hidden();
    Element frame = dialog.Child("Frame");
    // On the art's dialog the title stands in its coloured header band, in white.
    // The band stretches with the frame: about a fifth of its height.
    auto skin = SpriteOrNull(names::kPanelLight);
    float band = 140;
    if (skin) {
        frame.Sprite(skin);
        titleColor = look::kLight;
        band = std::max(100.0f, size.y * kHeaderBand);
    }
    Element title = make::Label(frame, "Title", "", look::kHeadingSize)
                        .Anchor(anchor::Top)
                        .Pos({0, -(band - 90) * 0.5f})
                        .Size({size.x - 80, 90})
                        .Style(eng::ui::FontStyle::Bold)
                        .Color(titleColor);
    Element message = make::Label(frame, "Message", "", look::kBodySize)
                          .Stretch({50, 160}, {-50, -band - 18})
                          .Align(TextAnchor::UpperLeft)
                          .Color(look::kInk);
    std::vector<eng::Ref<eng::ui::Button>> made;
    const float n = static_cast<float>(buttons.size());
    const float w = std::min(380.0f, (size.x - 80 - 30 * (n - 1)) / n);
    float x = -(w * n + 30 * (n - 1)) * 0.5f + w * 0.5f;
    for (const ButtonSpec& b : buttons) {
        Element button = LocalButton(frame, b.name, b.key, b.primary, {w, 110})
                             .Anchor(anchor::Bottom)
                             .Pos({x, 40});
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
    eng::GameObject* on = s.dialogCanvas.Get();
    s.introPopup = Dialog(on, "IntroPopup", {1100, 520}, look::kDanger, {{"OkButton", "OK", true}});
    // Button 0 changes the gear, button 1 carries on.
    s.warningPopup =
        Dialog(on, "WarningPopup", {1340, 880}, look::kDanger,
               {{"ChangeGearButton", "Change gear", true}, {"ContinueButton", "Continue", false}});
    // Its longest message names all five problems.
    if (eng::ui::Text* m = s.warningPopup->message.Get()) {
        m->fontSize = 26;
        m->lineSpacing = 0.95f;  // all five still fit one screen at the largest text size
    }
    // Button 0 ends the program, button 1 closes the prompt.
    s.quitPrompt = Dialog(on, "QuitPrompt", {900, 440}, look::kInk,
                          {{"QuitButton", "Quit", false}, {"StayButton", "No", true}});
    if (eng::ui::Text* m = s.quitPrompt->message.Get()) m->alignment = TextAnchor::MiddleCenter;
}

}  // namespace scene
