/*
 * Drives a dialog that shows a title, a message and buttons. Each show method stores localization
 * keys and a layout mode, has Retext turn them into label text, then stores the callback and shows
 * the object. A button click passes the button's index through Dismiss to that callback. The keys
 * are kept so that a language change can rebuild the text.
 */
#include "game/ui/DialogueBox.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/localization/Localization.h"

namespace {
std::string Text(const std::string& key) {
    // A key with no translation gives empty text, not the key itself.
    return Localization::LocalizedString(key).value_or("");
}
}  // namespace

void DialogueBox::OnCreated() {
    for (size_t i = 0; i < buttons.size(); ++i) {
        eng::ui::Button* b = buttons[i].Get();
        // A missing button is logged and skipped; the others keep their own index as id.
        if (!b) {
            GS_LOG_HERE("'" + sceneObject().name + "' button " + std::to_string(i) + " is missing");
            continue;
        }
        const int32_t id = static_cast<int32_t>(i);
        b->OnClick.Add([this, id] { Dismiss(id); }, this);
    }
    // A language change while the dialog shows writes its labels again.
    Localization::SubscribeLanguageChanged(
        [this] {
            // A hidden dialog can wait, since every show method calls Retext first.
            if (sceneObject().IsShownInTree()) Retext();
        },
        this);
}

void DialogueBox::OnDestroyed() {
    for (auto& b : buttons)
        if (b) b->OnClick.RemoveOwner(this);
    Localization::UnsubscribeLanguageChanged(this);
}

void DialogueBox::Dismiss(int32_t buttonId) {
    // A copy: the callback may show the dialog again and replace the stored one while it runs.
    ButtonCallback callback = OnDismissed;
    // The dialog stays shown unless the callback hides it.
    if (callback) callback(buttonId);
}

void DialogueBox::Show(const std::string& titleKey, const std::string& messageKey,
                       ButtonCallback onDismissed) {
    titleKey_ = titleKey;
    messageKeys_ = {messageKey};
    joined_ = false;
    lines_ = false;
    Retext();
    OnDismissed = std::move(onDismissed);
    sceneObject().SetShown(true);
}

void DialogueBox::ShowAllWarning(const std::string& titleKey,
                                 const std::vector<std::string>& messageKeys,
                                 ButtonCallback onDismissed) {
    titleKey_ = titleKey;
    messageKeys_ = messageKeys;
    joined_ = true;
    lines_ = false;
    Retext();
    OnDismissed = std::move(onDismissed);
    sceneObject().SetShown(true);
}

void DialogueBox::ShowLines(const std::string& titleKey, const std::vector<std::string>& lines,
                            ButtonCallback onDismissed) {
    titleKey_ = titleKey;
    messageKeys_ = lines;
    joined_ = false;
    lines_ = true;
    Retext();
    OnDismissed = std::move(onDismissed);
    sceneObject().SetShown(true);
}

void DialogueBox::Retext() {
    if (title) title->text = Text(titleKey_);
    std::string all;
    if (lines_) {
        // The break goes in only once there is text, so "A", "", "B" gives "A\n\nB", while leading
        // empty lines vanish.
        for (const std::string& key : messageKeys_)
            all += (all.empty() ? "" : "\n") + Text(key);
    } else if (!joined_ && !messageKeys_.empty()) {
        all = Text(messageKeys_.front());
    } else {
        // Every message ends with a blank line, the last included; an empty list gives empty text.
        for (const std::string& key : messageKeys_)
            all += Text(key) + "\n\n";
    }
    if (message) message->text = all;
}

void DialogueBox::Hide() {
    // Keys and callback are kept, and the callback is not called.
    sceneObject().SetShown(false);
}
