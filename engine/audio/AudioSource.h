#pragma once
// An audio channel on a scene object: plays its clip from the start, once or looping, on the
// engine's audio device. Starts and stops go to the trace ("audio" events), from the source's
// own bookkeeping, so the trace is the same whichever device plays.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace eng {

class AudioDevice;

class AudioSource : public Behaviour {
  public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;    // read by Play
    float volume = 1.0f;  // 0 to 1, read by Play

    ~AudioSource() override;

    // Plays the clip from its start, replacing what this source played. Refused (with a log
    // line) while the source is disabled or its object hidden, or without a clip.
    void Play();
    // Stops the sound; harmless when nothing plays.
    void Stop();
    // Whether the device still plays this source's sound (a clip played once ends by itself).
    bool IsPlaying() const;

  protected:
    void OnDisabled() override;  // a hidden source falls silent
    void OnDestroyed() override;

  private:
    AudioDevice* Device() const;  // the device holding channel_, if still current
    void Release();

    int channel_ = -1;
    uint64_t deviceSerial_ = 0;
    std::shared_ptr<const AudioClip> started_;  // traced as started, its stop not yet
};

}  // namespace eng
