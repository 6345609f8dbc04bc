/*
 * Converts between samples, frames and seconds, and builds clips, silent ones included.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>

namespace eng {

// A frame is one sample per channel: 88200 stereo samples make 44100 frames. An incomplete last
// frame is not counted.
size_t AudioClip::Frames() const {
    return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0;
}

float AudioClip::Length() const {
    if (sampleRate <= 0) return 0;
    return static_cast<float>(static_cast<double>(Frames()) / sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::Make(std::string name, std::vector<int16_t> samples,
                                           int sampleRate, int channels) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->samples = std::move(samples);
    c->sampleRate = sampleRate;
    c->channels = channels;
    return c;
}

// A zero, negative or non-finite length, or a rate of 0 or less, gives a clip with no samples.
std::shared_ptr<AudioClip> AudioClip::Silence(std::string name, float seconds, int sampleRate) {
    size_t frames = 0;
    if (seconds > 0 && sampleRate > 0 && std::isfinite(seconds))
        frames = static_cast<size_t>(std::llround(static_cast<double>(seconds) * sampleRate));
    return Make(std::move(name), std::vector<int16_t>(frames, 0), sampleRate, 1);
}

}  // namespace eng
