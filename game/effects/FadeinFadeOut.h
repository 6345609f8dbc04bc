#pragma once
// Makes the image on its object pulse (alpha down past 0, up past 1, and again) once asked to
// with isAnim, at most once per enabled period. Disabling ends the pulse and leaves the image
// opaque.

#include "engine/core/Behaviour.h"
#include "engine/sched/Sequence.h"
#include "engine/ui/Image.h"

class FadeinFadeOut : public eng::Behaviour {
  public:
    bool isAnim = false;  // a request to start pulsing; cleared when the pulse starts
    float animSpeed = 0;  // alpha change per frame

  protected:
    void OnEnabled() override;
    void Step() override;
    void OnDisabled() override;

  private:
    void StartPulse();
    eng::Sequence FadeOut();
    eng::Sequence FadeIn();
    eng::ui::Image* Target() const { return Get<eng::ui::Image>(); }
    // Stops a pulse whose alpha is not a number (which would never cross 0 or 1).
    bool Broken(eng::ui::Image& image);

    bool once = false;
};
