/*
 * Switches the game's language from a button and its popup. A click on a language changes the
 * store first, which retexts the subscribed labels before it returns; then the button takes the
 * new name and flag, and the setting is written last.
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

    if (eng::SceneObject* label = languageButtonText.Get())
        if (auto* text = label->Get<eng::ui::Text>()) text->text = name;

    if (eng::SceneObject* flag = languageButtonFlag.Get()) {
        if (auto* image = flag->Get<eng::ui::Image>()) {
            // The loop runs on after a match, so of two flags with the same name the later one
            // stays.
            for (const auto& sprite : flags)
                if (sprite && sprite->name == name) image->sprite = sprite;
        }
    }

    eng::SettingsStore::Current().Set("Language", name);
}

void LocalizationController::OnClickButton() {
    eng::SceneObject* popup = languagePopup.Get();
    if (!popup) return;
    popup->SetShown(!popup->IsShownInTree());
}

void LocalizationController::ClosePopup() {
    if (eng::SceneObject* popup = languagePopup.Get(); popup && popup->IsShownInTree())
        popup->SetShown(false);
}
