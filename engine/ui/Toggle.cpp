#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace eng::ui {

void Toggle::OnCreated() {
    Control::OnCreated();
    UpdateVisual();
}

void Toggle::OnDestroyed() {
    if (ToggleGroup* g = group_.Get()) g->Remove(this);
}

void Toggle::UpdateVisual() {
    if (Visual* g = visual.Get()) g->SetEnabled(isOn_);
}

void Toggle::Set(bool on, bool notify) {
    if (on == isOn_) return;
    ToggleGroup* g = group_.Get();
    if (!on && g && g->Enforcing() && !g->allowNone && !g->AnyOtherOn(this))
        return;  // the last one on stays on
    isOn_ = on;
    UpdateVisual();
    if (on && g && g->Enforcing()) g->TurnOthersOff(this, notify);
    // A listener of the others may have flipped this one again; report only what holds.
    if (notify && isOn_ == on) OnValueChanged.Raise(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_.Get() == group) return;
    if (ToggleGroup* old = group_.Get()) old->Remove(this);
    group_ = group;
    if (!group) return;
    group->Add(this);
    if (isOn_ && group->Enforcing()) group->TurnOthersOff(this, true);
}

void Toggle::OnClicked(const PointerEvent&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace eng::ui
