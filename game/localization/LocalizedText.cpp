/*
 * Ties a label to the language store: enabling it subscribes and then runs the same lookup that a
 * language change runs, and disabling it ends the subscription.
 */
#include "game/localization/LocalizedText.h"

#include "engine/core/SceneObject.h"
#include "game/localization/Localization.h"

void LocalizedText::OnEnabled() {
    // Subscribed exactly while enabled; the owner tag lets OnDisabled remove it in one call.
    Localization::UnsubscribeLanguageChanged(this);
    Localization::SubscribeLanguageChanged([this] { OnLanguageChanged(); }, this);
    OnLanguageChanged();
}

void LocalizedText::OnDisabled() {
    // The subscribed lambda holds a bare this, so it must not outlive the object.
    Localization::UnsubscribeLanguageChanged(this);
}

void LocalizedText::OnLanguageChanged() {
    SetValue(localizationKey);
}

void LocalizedText::SetValue(const std::string& val) {
    if (!text) text = Get<eng::ui::Text>();
    std::optional<std::string> localized = Localization::LocalizedString(val);
    if (localized && text) text->text = std::move(*localized);
}
