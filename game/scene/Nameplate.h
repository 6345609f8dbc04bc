#pragma once
// The grinder's nameplate shows the speed the player set: it follows the catalogue's chosen
// grinder and shows that speed's plate picture, sized to `width` (in its parent's units).

#include "engine/core/Behaviour.h"

namespace scene {

class NameplateSpeed : public eng::Behaviour {
  public:
    float width = 0.07f;

  protected:
    void Start() override;
    void Update() override;

  private:
    void Show(int rpm);
    int shownRpm = -1;
};

}  // namespace scene
