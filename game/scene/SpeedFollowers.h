#pragma once
// What follows the grinder speed the player set (the catalogue's chosen grinder): the
// nameplate on the grinder shows that speed's plate picture, and the grinding loop's channel
// plays the loop recorded at that speed, so its pitch rises with the RPM. Where the art has no
// picture or clip for a speed, the nameplate shows the registry's placeholder and the loop
// keeps the clip it has.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace scene {

// On an object with a sprite renderer; `width` is the plate's width in its parent's units.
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

// On the grinding loop's channel (an object with an audio source).
class LoopSpeed : public eng::Behaviour {
  protected:
    void Start() override;
    void Update() override;

  private:
    int shownRpm = -1;
    std::shared_ptr<const eng::AudioClip> base;  // the clip the channel was built with
};

}  // namespace scene
