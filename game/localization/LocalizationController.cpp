/*
 * Applies a language pick to the store first, then to the button's label and flag, and last to the
 * saved setting; a separate click toggles the popup.
 */
#include "game/localization/LocalizationController.h"

#include "engine/platform/SettingsStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/localization/Localization.h"

void LocalizationController::OnClickLanguageButton(const std::string& language) {
    // A copy: the caller may pass currentLanguage itself, which a subscriber could change.
    const std::string name = language;
    Localization::ChangeLanguage(name);

    // Written after the subscribers have run, so the language name replaces any text they put in
    // this label.
    if (eng::GameObject* label = languageButtonText.Get())
        if (auto* text = label->GetComponent<eng::ui::Text>()) text->text = name;

    if (eng::GameObject* flag = languageButtonFlag.Get()) {
        if (auto* image = flag->GetComponent<eng::ui::Image>()) {
            // The loop runs to the end, so of several flags with the same name the last one wins.
            for (const auto& sprite : flags)
                if (sprite && sprite->name == name) image->sprite = sprite;
        }
    }

    eng::SettingsStore::Current().Set("Language", name);
}

void LocalizationController::OnClickButton() {
    eng::GameObject* popup = languagePopup.Get();
    if (!popup) return;
    popup->SetActive(!popup->ActiveInHierarchy());
}
