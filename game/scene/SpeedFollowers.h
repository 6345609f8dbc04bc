#pragma once
// What follows the loadout the player sets: every grinder's nameplate shows the chosen speed
// and its disc the chosen disc's label (GrinderLabels, once in the scene), and the grinding
// loop's channel plays the loop recorded at the chosen speed, so its pitch rises with the RPM
// (LoopSpeed, on that channel; a speed without its own clip keeps the channel's clip).

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace scene {

class GrinderLabels : public eng::Behaviour {
  protected:
    void OnStarted() override;
    void Step() override;

  private:
    int shownRpm = -1;
    int shownDisc = -1;
};

class LoopSpeed : public eng::Behaviour {
  protected:
    void OnStarted() override;
    void Step() override;

  private:
    int shownRpm = -1;
    std::shared_ptr<const eng::AudioClip> base;  // the clip the channel was built with
};

}  // namespace scene
