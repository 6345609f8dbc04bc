#pragma once
// A directional light: it shines along its object's forward direction with a colour and an
// intensity, over an ambient colour that lights every face. The renderer uses the first live
// light of the scene it draws; with none it keeps its own warm key light.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng {

class Light : public Behaviour {
  public:
    Rgba color{1.0f, 0.93f, 0.8f, 1.0f};
    float intensity = 1.0f;
    Rgba ambient{0.32f, 0.34f, 0.4f, 1.0f};

    // The direction the light travels, in world space (unit length).
    Vec3 Direction() const;

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;
};

}  // namespace eng
