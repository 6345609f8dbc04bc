#pragma once
// A modal dialog: a title, a message and a row of buttons. Show fills the labels through the
// localization store, shows the dialog and keeps the callback; a button click calls it with the
// button's index. A click never hides the dialog by itself: the callback decides.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/Callbacks.h"

class DialogueBox : public eng::Behaviour {
  public:
    eng::Ref<eng::ui::Text> title;
    eng::Ref<eng::ui::Text> message;
    // A button's index here is its id.
    std::vector<eng::Ref<eng::ui::Button>> buttons;

    void Show(const std::string& title, const std::string& message, ButtonCallback OnDismissed);
    // As Show, the message made of every key's text, each followed by two line breaks.
    void ShowAllWarning(const std::string& title, const std::vector<std::string>& message,
                        ButtonCallback OnDismissed);
    // As Show, the message made of every key's text, one line after another.
    void ShowLines(const std::string& title, const std::vector<std::string>& lines,
                   ButtonCallback OnDismissed);
    void Hide();

    // The keys last shown, so the labels can be written again in a new language.
    const std::string& TitleKey() const { return titleKey_; }

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    void Dismiss(int32_t buttonId);
    void Retext();

    ButtonCallback OnDismissed;
    std::string titleKey_;
    std::vector<std::string> messageKeys_;
    bool joined_ = false;  // ShowAllWarning's message: every key's text and two line breaks
    bool lines_ = false;   // ShowLines' message: the keys' texts a line each
};
