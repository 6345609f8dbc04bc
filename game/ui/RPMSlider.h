#pragma once
// The grinder speed selector: a slider whose value is the step number and one toggle per step,
// kept in agreement. OnValueChanged is raised when the chosen step changes.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

class RPMSlider : public eng::Behaviour {
  public:
    eng::Ref<eng::ui::Slider> slider;
    std::vector<eng::Ref<eng::ui::Toggle>> toggles;  // one per step, in step order
    int32_t value = 0;                               // the chosen step
    eng::Event<> OnValueChanged;

    // The handlers the slider and the toggles call; public so the scene may bind them too.
    void OnSliderValueChanged(float newValue);
    void OnToggleValueChanged(int32_t index, bool isOn);

  protected:
    void OnCreated() override;
    void OnDestroyed() override;

  private:
    void SetToggle(int32_t index, bool on);
};
