#pragma once
// Fills a label with the localized text written for the platform the game runs on: the
// desktop build shows standaloneText, Android androidText, iOS iosText.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class PlatformDependentText : public eng::Behaviour {
  public:
    eng::Ref<eng::ui::Text> text;  // the label on this object when not set
    std::string standaloneText;
    std::string androidText;
    std::string iosText;

  protected:
    void OnEnabled() override;
};
