#pragma once
// Makes its toggles exclusive: at most one is on. With allowNone false, the toggle that is
// on stays on until another one is turned on. The rule holds while the group attachment is
// enabled, whether or not its object is shown (hidden selectors keep a consistent state).

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng::ui {

class Toggle;

class ToggleGroup : public Behaviour {
  public:
    bool allowNone = false;

    ToggleGroup() = default;

    // Registered toggles, in joining order (toggles that are gone are left out).
    std::vector<Toggle*> Toggles() const;
    bool AnyOn() const;
    Toggle* FirstOn() const;
    // Turns every toggle off, even when switching off is not allowed otherwise.
    void ClearAll(bool notify = true);

  private:
    friend class Toggle;
    void Add(Toggle* t);
    void Remove(Toggle* t);
    bool Enforcing() const { return IsEnabled(); }
    bool AnyOtherOn(const Toggle* t) const;
    void TurnOthersOff(Toggle* keep, bool notify);

    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace eng::ui
