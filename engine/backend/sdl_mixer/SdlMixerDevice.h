#pragma once
// The window build's device: SDL_mixer, one mixer channel per audio source (ids from the
// core's ChannelIds, clips handed over as WAV images). Works with SDL_AUDIODRIVER=dummy (no
// sound card, as in CI).

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ChannelIds.h"

struct Mix_Chunk;

namespace eng {

class SdlMixerDevice : public AudioDevice {
  public:
    // Opens the audio output; null (with a log line) when it cannot, so the caller can fall
    // back to the null device. One open device at a time. The buffer is kept short: closing
    // waits while SDL's audio thread plays out two of them, and the window must quit within a
    // frame (256 samples: about 14 ms in all, against 56 ms for 1024).
    static std::unique_ptr<SdlMixerDevice> Open(int frequency = 44100, int chunkSize = 256);
    ~SdlMixerDevice() override;

    int OpenChannel() override;
    void CloseChannel(int channel) override;
    void Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop,
              float volume) override;
    void Stop(int channel) override;
    bool IsPlaying(int channel) const override;
    const char* Name() const override { return "sdl_mixer"; }

    size_t CachedClipCount() const { return chunks_.size(); }

  private:
    SdlMixerDevice() = default;
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    void DropUnusedChunks();
    bool Valid(int channel) const;

    struct Cached {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };
    std::unordered_map<const AudioClip*, Cached> chunks_;
    // What each channel plays, kept alive so its chunk is not freed under it.
    std::vector<std::shared_ptr<const AudioClip>> playing_;
    ChannelIds ids_;
};

}  // namespace eng
