#pragma once
// A device that plays nothing but keeps time: a channel plays from its start until the clip's
// length of game time has passed, or until stopped when it loops. Headless runs and tests.

#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ChannelIds.h"

namespace eng {

class NullAudioDevice : public AudioDevice {
  public:
    using Clock = std::function<double()>;
    // Reads the current engine's game time unless given another clock.
    explicit NullAudioDevice(Clock clock = nullptr);

    int OpenChannel() override;
    void CloseChannel(int channel) override;
    void Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop,
              float volume) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    const char* Name() const override { return "null"; }

    size_t OpenChannelCount() const;
    float Volume(int channel) const;

  private:
    struct Channel {
        bool playing = false;
        bool loop = false;
        double start = 0;
        double length = 0;
        float volume = 1;
    };
    const Channel* Get(int channel) const;
    double Now() const;

    Clock clock_;
    ChannelIds ids_;
    std::vector<Channel> channels_;  // by id
};

}  // namespace eng
