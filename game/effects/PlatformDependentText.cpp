/*
 * Picks one of three localization keys by platform and writes its text to the label on each
 * enabling, so a language change shows the next time the object is enabled.
 */
#include "game/effects/PlatformDependentText.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/localization/Localization.h"

void PlatformDependentText::OnEnabled() {
    if (!text) text = Get<eng::ui::Text>();
    eng::ui::Text* label = text.Get();
    GS_GUARD(label, "'" + sceneObject().name + "' has no text label to fill");
    // Starting from the standalone key means that a platform kind without a case still gets a
    // text.
    const std::string* key = &standaloneText;
    switch (eng::Platform::Kind()) {
        case eng::PlatformKind::Android:
            key = &androidText;
            break;
        case eng::PlatformKind::IOS:
            key = &iosText;
            break;
        case eng::PlatformKind::Desktop:
            break;
    }
    // A key without a text leaves the label empty, like every other localized label.
    label->text = Localization::LocalizedString(*key).value_or(std::string());
}
