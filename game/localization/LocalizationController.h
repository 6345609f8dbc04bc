#pragma once
// The language choice: a language button showing the current language's name and flag, and a
// popup of languages whose entries call OnClickLanguageButton with a language name. The choice
// is kept in the setting "Language".

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

class LocalizationController : public eng::Behaviour {
  public:
    // Set in the scene: the object carrying the button's text label, the object carrying its
    // flag image, and the popup of languages.
    eng::Ref<eng::SceneObject> languageButtonText;
    eng::Ref<eng::SceneObject> languageButtonFlag;
    eng::Ref<eng::SceneObject> languagePopup;
    // One flag per offered language, each named exactly like its language ("English").
    std::vector<std::shared_ptr<const eng::Sprite>> flags;

    // Changes the language (every enabled localized label retexts before this returns), shows
    // the name and its flag on the button and stores the name under "Language". A name without
    // a flag leaves the flag as it is. The popup stays open.
    void OnClickLanguageButton(const std::string& language);
    // Opens the popup, or closes it when it is open.
    void OnClickButton();
    // Closes the popup if it is open (a tap outside it, a change of screen).
    void ClosePopup();
};
