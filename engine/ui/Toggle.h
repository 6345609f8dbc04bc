#pragma once
// An on/off switch, flipped by a click. OnValueChanged is raised with the new state only when
// the state changes. In a toggle group, turning one on turns the others off (their events come
// first), and unless the group allows it the last one on cannot be turned off.

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Control.h"
#include "engine/ui/Visual.h"

namespace eng::ui {

class ToggleGroup;

class Toggle : public Control {
  public:
    Ref<Visual> visual;  // the check mark: enabled while the toggle is on
    Event<bool> OnValueChanged;

    Toggle() = default;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnQuietly(bool on) { Set(on, false); }

    ToggleGroup* Group() const { return group_.Get(); }
    // Joins `group` (leaving any other); a toggle that is on turns the others off.
    void SetGroup(ToggleGroup* group);

    void OnClicked(const PointerEvent&) override;

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateVisual();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

}  // namespace eng::ui
