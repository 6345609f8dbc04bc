#pragma once
// Keeps the text label on its object in the current language: it shows its key's text whenever
// it is enabled and whenever the language changes while it is enabled. A hidden label is left
// alone and catches up when shown again. A key without a text keeps the label's text as it was.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class LocalizedText : public eng::Behaviour {
  public:
    // The key (English source text) of this label. Set in the scene.
    std::string localizationKey;

    // Shows val's text in the label when the store has one; localizationKey stays as it is.
    virtual void SetValue(const std::string& val);

  protected:
    // Called on enable and on every language change while enabled.
    virtual void OnLanguageChanged();

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    // The label on this object, found on first use.
    eng::Ref<eng::ui::Text> text;
};
