#pragma once
// Where audio sources play: one channel per source. The front end provides the device as an
// engine service (SDL_mixer in the window, the null device headless); without one, the
// engine gets a null device on first use.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace eng {

class Engine;

class AudioDevice {
  public:
    AudioDevice();
    virtual ~AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // A channel for one source, or -1 when the device has none to give.
    virtual int OpenChannel() = 0;
    virtual void CloseChannel(int channel) = 0;
    // Plays `clip` from its start on `channel`, replacing what played there.
    virtual void Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop,
                      float volume) = 0;
    virtual void Stop(int channel) = 0;
    virtual bool IsPlaying(int channel) const = 0;
    virtual const char* Name() const = 0;

    // A source's volume as a device sounds it: within 0..1, and silence for NaN.
    static float PlayedVolume(float volume);

    // Tells devices apart even when one is made where an old one was.
    uint64_t Serial() const { return serial_; }

    // The engine's device, providing a null device when it has none.
    static AudioDevice& For(Engine& engine);
    // The current engine's device (as For), or null without an engine.
    static AudioDevice* Current();
    // The current engine's device if it has one; never creates one.
    static AudioDevice* Existing();

  private:
    uint64_t serial_;
};

}  // namespace eng
