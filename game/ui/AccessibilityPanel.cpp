// The accessibility settings panel: its gear button, the dialog and the toggles bound to the
// settings.

#include "game/ui/AccessibilityPanel.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Build.h"
#include "engine/ui/Image.h"
#include "engine/ui/ToggleGroup.h"
#include "game/audio/AudioManager.h"
#include "game/localization/LocalizationKey.h"
#include "game/localization/LocalizedText.h"
#include "game/shell/AccessibilitySettings.h"

namespace {

namespace make = eng::ui::make;
namespace anchor = eng::ui::anchor;
using eng::ui::Element;

// The look: dark ink on a light frame (about 17:1), the workshop orange for the gear button.
constexpr eng::Rgba kInk{0.12f, 0.11f, 0.10f, 1};
constexpr eng::Rgba kPaper{0.97f, 0.95f, 0.91f, 1};
constexpr eng::Rgba kDimmer{0.05f, 0.04f, 0.03f, 0.62f};
constexpr eng::Rgba kButton{0.14f, 0.13f, 0.12f, 0.97f};
constexpr eng::Rgba kLight{1, 1, 1, 1};
// Tints the white gear drawing; the gear button's own face is kButton, the same as the close
// button's, with kLight lettering.
constexpr eng::Rgba kAccent{0.96f, 0.62f, 0.13f, 1};
constexpr float kTitleSize = 44;
constexpr float kBodySize = 34;

// A gear: a ring of eight teeth around a hole, white on clear, to be tinted.
std::shared_ptr<const eng::Sprite> GearSprite() {
    constexpr int n = 64;
    auto texture = std::make_shared<eng::Texture>();
    texture->name = "Gear";
    texture->width = texture->height = n;
    // Starts every pixel fully clear, so the loop below only has to write the pixels that belong
    // to the gear.
    texture->pixels.assign(static_cast<size_t>(n) * n * 4, 0);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples the pixel's centre and maps it to -1..1. The half keeps the gear symmetric:
            // column 0 gives about -0.984 and column 63 about 0.984.
            const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
            // The cosine peaks eight times in a full turn, which makes the eight teeth. At angle 0
            // it is 1, so the outline reaches 0.98; at 22.5 degrees it is -1, so the outline drops
            // to 0.78. The 0.3 threshold sets the tooth width, about 18 of each 45 degrees;
            // raising it makes the teeth narrower.
            const float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
            // Teeth: the outline steps out where the cosine of eight times the angle is high.
            const float outer = std::cos(8 * a) > 0.3f ? 0.98f : 0.78f;
            if (r > outer || r < 0.32f) continue;
            // Rows follow one another with four bytes to a pixel: x = 1, y = 2 starts at byte (2 *
            // 64 + 1) * 4 = 516.
            uint8_t* p = &texture->pixels[(static_cast<size_t>(y) * n + x) * 4];
            p[0] = p[1] = p[2] = p[3] = 255;
        }
    return eng::Sprite::Make("Gear", texture, 100);
}

// The key serves twice, as the label's first text and as the key handed to LocalizedText. The
// callback captures by reference, so it relies on Add running it before returning.
Element LocalLabel(const eng::Parent& parent, std::string name, const char* key, float size) {
    Element label = make::Label(parent, std::move(name), key, size).Color(kInk);
    label.Add<LocalizedText>([&](LocalizedText& t) { t.localizationKey = key; });
    return label;
}

void ClickSound(const Element& widget) {
    // An element without a Button is passed over. The audio manager is looked up at each click,
    // not here, so the panel can be built before one exists, and a click without one is merely
    // silent.
    if (auto* b = widget.Get<eng::ui::Button>())
        b->OnClick.Add([] {
            if (AudioManager* audio = AudioManager::Instance())
                audio->PlayOneShot(AudioList::BUTTONCLICK);
        });
}

// A toggle in the panel's look: an outlined box that fills with a dark square when on, and its
// localized label.
Element PanelToggle(const eng::Parent& parent, std::string name, const char* key,
                    const Element& group, eng::Vec2 size) {
    // An empty group element means a toggle that stands alone; a real one ties it to the others
    // built with the same group.
    Element toggle = group ? make::Toggle(parent, std::move(name), key, group)
                           : make::Toggle(parent, std::move(name), key, nullptr);
    toggle.Size(size);
    // Three nested squares make the look: the ink box is 56 wide, the light well inset by 5 leaves
    // 46, and the mark inset by 13 leaves 30. That shows a 5-unit outline and an 8-unit light gap
    // around the mark.
    Element box = toggle.Child("Background").Size({56, 56}).Color(kInk);
    Element well = make::Image(box, "Well").Stretch({5, 5}, {-5, -5}).Color(kLight);
    // The toggle came with its checkmark already in the box, so the well, added later, would
    // otherwise be drawn over it and hide the on state.
    well->transform().MoveToIndex(0);  // under the mark
    box.Child("Checkmark").Stretch({13, 13}, {-13, -13}).Color(kInk);
    Element label = toggle.Child("Label").Stretch({72, 0}, {0, 0}).Color(kInk).FontSize(kBodySize);
    label.Add<LocalizedText>([&](LocalizedText& t) { t.localizationKey = key; });
    return toggle;
}

}  // namespace

// Builds all the widgets first and the panel component last, because the component's start-up
// binds to widgets that must already be in its fields. Both parents are supplied by the caller, so
// the gear button can sit apart from the dialog. The returned pointer is to a component that
// belongs to the scene.
AccessibilityPanel* AccessibilityPanel::Build(const eng::Parent& buttonParent,
                                              const eng::Parent& dialogParent) {
    Element gear = make::Button(buttonParent, "SettingsButton", "Settings", kBodySize)
                       .Anchor(anchor::TopRight)
                       .Pos({-30, -30})
                       .Size({330, 90})
                       .Color(kButton);
    // The icon lets the pointer through, so a press on the gear still reaches the button beneath
    // it.
    make::Image(gear, "Gear", GearSprite())
        .Anchor(anchor::Left)
        .Pos({14, 0})
        .Size({64, 64})
        .Color(kAccent)
        .CatchPointer(false);
    Element gearLabel = gear.Child("Label")
                            .Stretch({90, 0}, {-10, 0})
                            .Align(eng::ui::TextAlign::MiddleLeft)
                            .Color(kLight);
    gearLabel.Add<LocalizedText>([&](LocalizedText& t) { t.localizationKey = "Settings"; });
    ClickSound(gear);

    Element dialog =
        make::Dialog(dialogParent, "SettingsDialog", {1000, 760}, kDimmer, kPaper).Hidden();
    Element frame = dialog.Child("Frame");
    LocalLabel(frame, "Title", LocalizationKey("Settings"), kTitleSize)
        .Anchor(anchor::Top)
        .Pos({0, -30})
        .Size({900, 80})
        .Style(eng::ui::FontStyle::Bold);
    Element captions = PanelToggle(frame, "CaptionsToggle", LocalizationKey("Captions"),
                                   Element(nullptr), {860, 90});
    captions.Anchor(anchor::Top).Pos({0, -130});
    LocalLabel(frame, "TextSizeLabel", LocalizationKey("Text size"), kBodySize)
        .Anchor(anchor::Top)
        .Pos({0, -240})
        .Size({860, 70})
        .Align(eng::ui::TextAlign::MiddleLeft);
    Element group = make::ToggleGroup(frame, "TextSizes");
    // Runs parallel to AccessibilitySettings::kTextSizes: entry i labels the toggle that sets size
    // i, so the two must change together.
    static constexpr LocalizationKeyTable<3> kSizeKeys = {"100%", "125%", "150%"};
    std::array<Element, 3> sizes = {Element(nullptr), Element(nullptr), Element(nullptr)};
    // Places the toggles at x = -290, 0 and 290; at 270 wide each, that leaves gaps of 20.
    for (size_t i = 0; i < sizes.size(); ++i)
        sizes[i] = PanelToggle(frame,
                               std::string("TextSize") +
                                   std::to_string(AccessibilitySettings::kTextSizes[i]),
                               kSizeKeys[i], group, {270, 90})
                       .Anchor(anchor::Top)
                       .Pos({-290 + 290 * static_cast<float>(i), -330});
    Element flashing = PanelToggle(frame, "LessFlashingToggle", LocalizationKey("Less flashing"),
                                   Element(nullptr), {860, 90});
    flashing.Anchor(anchor::Top).Pos({0, -450});
    Element close = make::Button(frame, "CloseButton", "Close", kBodySize)
                        .Anchor(anchor::Bottom)
                        .Pos({0, 40})
                        .Size({360, 100})
                        .Color(kButton);
    close.Child("Label").Color(kLight).Style(eng::ui::FontStyle::Bold);
    close.Child("Label").Add<LocalizedText>([](LocalizedText& t) { t.localizationKey = "Close"; });
    ClickSound(close);

    AccessibilityPanel* panel = nullptr;
    // The component sits on its own object beside the dialog rather than inside it, so hiding the
    // dialog does not hide the object that listens for the gear button.
    eng::Spawn(dialogParent, "AccessibilityPanel")
        .Add<AccessibilityPanel>([&](AccessibilityPanel& p) {
            p.dialog = dialog.object();
            p.gearButton = gear.Get<eng::ui::Button>();
            p.closeButton = close.Get<eng::ui::Button>();
            p.captionsToggle = captions.Get<eng::ui::Toggle>();
            p.lessFlashingToggle = flashing.Get<eng::ui::Toggle>();
            // Keeps the index order, since Bind and ShowSettings pair toggle i with text size i.
            for (size_t i = 0; i < sizes.size(); ++i)
                p.textSizeToggles[i] = sizes[i].Get<eng::ui::Toggle>();
            panel = &p;
        });
    return panel;
}

void AccessibilityPanel::OnCreated() {
    // Build leaves the toggles without the current settings, so they are shown once here; later
    // changes arrive through the handler that Bind adds.
    Bind();
    ShowSettings();
}

void AccessibilityPanel::Bind() {
    eng::Ref<AccessibilityPanel> self(this);
    // The settings can outlive this panel, so the handler holds a Ref and checks it before use.
    // Passing `this` as owner is what lets OnDestroyed remove it.
    AccessibilitySettings::Current().OnChanged().Add(
        [self] {
            if (AccessibilityPanel* p = self.Get()) p->ShowSettings();
        },
        this);
    if (eng::ui::Button* gear = gearButton.Get())
        gear->OnClick.Add([self] {
            if (AccessibilityPanel* p = self.Get()) p->OnClickButton();
        });
    else
        GS_LOG_HERE("no gear button (gearButton); the panel cannot be opened");
    if (eng::ui::Button* close = closeButton.Get())
        close->OnClick.Add([self] {
            if (AccessibilityPanel* p = self.Get()) p->Close();
        });
    // The toggles write straight to the settings and touch no panel state, so their handlers need
    // no Ref to the panel.
    if (eng::ui::Toggle* t = captionsToggle.Get())
        t->OnValueChanged.Add([](bool on) { AccessibilitySettings::Current().SetCaptions(on); });
    if (eng::ui::Toggle* t = lessFlashingToggle.Get())
        t->OnValueChanged.Add(
            [](bool on) { AccessibilitySettings::Current().SetLessFlashing(on); });
    for (size_t i = 0; i < textSizeToggles.size(); ++i)
        if (eng::ui::Toggle* t = textSizeToggles[i].Get()) {
            // Copied into the handler by value, as the loop index is gone by the time a toggle is
            // pressed.
            const int32_t percent = AccessibilitySettings::kTextSizes[i];
            // Only the toggle turned on chooses; the ones the group turns off say nothing.
            t->OnValueChanged.Add([percent](bool on) {
                if (on) AccessibilitySettings::Current().SetTextSizePercent(percent);
            });
        }
    if (!captionsToggle || !lessFlashingToggle)
        GS_LOG_HERE("a toggle is missing (captionsToggle, lessFlashingToggle); its choice stays");
}

void AccessibilityPanel::OnDestroyed() {
    // The settings are only asked for while an engine exists; during shutdown there may be none.
    if (eng::Engine::CurrentOrNull())
        AccessibilitySettings::Current().OnChanged().RemoveOwner(this);
}

// Sets the toggles quietly so that showing a setting does not count as the player choosing it,
// which would write it back and could lead here again. A text size that matches no entry turns
// nothing on and leaves the group as it was.
void AccessibilityPanel::ShowSettings() {
    const AccessibilitySettings& a = AccessibilitySettings::Current();
    if (eng::ui::Toggle* t = captionsToggle.Get()) t->SetIsOnQuietly(a.Captions());
    if (eng::ui::Toggle* t = lessFlashingToggle.Get()) t->SetIsOnQuietly(a.LessFlashing());
    // The chosen size's toggle on; its group turns the others off.
    for (size_t i = 0; i < textSizeToggles.size(); ++i)
        if (eng::ui::Toggle* t = textSizeToggles[i].Get();
            t && AccessibilitySettings::kTextSizes[i] == a.TextSizePercent())
            t->SetIsOnQuietly(true);
}

bool AccessibilityPanel::IsOpen() const {
    // A dialog that has been destroyed counts as closed.
    const eng::SceneObject* d = dialog.Get();
    return d && d->IsShown();
}

void AccessibilityPanel::Open() {
    eng::SceneObject* d = dialog.Get();
    if (!d) {
        GS_LOG_HERE("no dialog; nothing to open");
        return;
    }
    // Refreshes the toggles before the dialog appears, so it never shows stale choices.
    ShowSettings();
    d->SetShown(true);
}

void AccessibilityPanel::Close() {
    // Nothing needs saving here, as each toggle applied its choice when it changed.
    if (eng::SceneObject* d = dialog.Get()) d->SetShown(false);
}

void AccessibilityPanel::OnClickButton() {
    // Asks the dialog itself instead of keeping a flag, so the button stays right when Open or
    // Close is called from elsewhere.
    if (IsOpen())
        Close();
    else
        Open();
}
