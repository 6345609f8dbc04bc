#pragma once
// The loadout in words beside the enlarged worker of the confirmation: one line per category,
// its name and the chosen item's, written in the current language whenever the summary is
// shown or the language changes while it shows.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace scene {

class LoadoutSummary : public eng::Behaviour {
  public:
    eng::Ref<eng::ui::Text> label;

    // The summary of the catalogue's current choices.
    static std::string Text();

  protected:
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void Write();
};

}  // namespace scene
