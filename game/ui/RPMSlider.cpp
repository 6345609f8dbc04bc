/*
 * Keeps one step number, `value`, in agreement with a slider and a row of toggles. A change in
 * either widget reaches its handler, which updates `value`, writes the other widget and raises
 * OnValueChanged. Each handler sets `value` before it selects the new step in the other widget, so
 * an event echoed back finds nothing new and stops there.
 */
#include "game/ui/RPMSlider.h"

#include <cmath>
#include <limits>

void RPMSlider::OnCreated() {
    if (eng::ui::Slider* s = slider.Get()) {
        s->SetValue(static_cast<float>(value));
        s->OnValueChanged.Add([this](float v) { OnSliderValueChanged(v); }, this);
    }
    for (size_t i = 0; i < toggles.size(); ++i) {
        eng::ui::Toggle* t = toggles[i].Get();
        if (!t) continue;
        const auto index = static_cast<int32_t>(i);
        t->OnValueChanged.Add([this, index](bool on) { OnToggleValueChanged(index, on); }, this);
        t->SetIsOn(index == value);
    }
}

void RPMSlider::OnDestroyed() {
    // The widgets may outlive this behaviour; leave no handler pointing at it.
    if (eng::ui::Slider* s = slider.Get()) s->OnValueChanged.RemoveOwner(this);
    for (auto& ref : toggles)
        if (eng::ui::Toggle* t = ref.Get()) t->OnValueChanged.RemoveOwner(this);
}

void RPMSlider::SetToggle(int32_t index, bool on) {
    // The slider may reach a step that has no toggle; such a step is still chosen, with no toggle
    // lit.
    if (index < 0 || static_cast<size_t>(index) >= toggles.size()) return;
    if (eng::ui::Toggle* t = toggles[static_cast<size_t>(index)].Get()) t->SetIsOn(on);
}

void RPMSlider::OnSliderValueChanged(float newValue) {
    // NaN would pass both range comparisons below and make the integer conversion undefined.
    if (std::isnan(newValue)) return;
    // Truncated toward zero, held inside int32 so the conversion stays defined.
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    const double f = std::trunc(static_cast<double>(newValue));
    const auto n = static_cast<int32_t>(f < lo ? lo : (f > hi ? hi : f));
    // A move from 2.2 to 2.9 stays on step 2 and raises nothing.
    if (n == value) return;
    SetToggle(value, false);
    value = n;
    SetToggle(n, true);
    OnValueChanged.Raise();
}

void RPMSlider::OnToggleValueChanged(int32_t index, bool isOn) {
    // Switching the former toggle off also lands here and must not choose a step.
    if (!isOn || index == value) return;
    SetToggle(value, false);
    value = index;
    if (eng::ui::Slider* s = slider.Get()) s->SetValue(static_cast<float>(index));
    OnValueChanged.Raise();
}
