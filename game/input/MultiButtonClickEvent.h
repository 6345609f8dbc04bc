#pragma once
// One click event for a group: raises OnClick for each click of any interface button on its
// object or below it, hidden ones included. Buttons added after creation are not wired.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

class MultiButtonClickEvent : public eng::Behaviour {
  public:
    eng::Event<> OnClick;

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    std::vector<eng::Ref<eng::ui::Button>> wired;
};
