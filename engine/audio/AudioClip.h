#pragma once
// A sound: 16-bit samples (interleaved when there are several channels) at a sample rate.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    std::vector<int16_t> samples;

    size_t Frames() const;
    // Seconds of sound; 0 for an empty or malformed clip.
    float Length() const;

    static std::shared_ptr<AudioClip> Make(std::string name, std::vector<int16_t> samples,
                                           int sampleRate = 44100, int channels = 1);
    // A silent clip of about `seconds` (placeholders, tests).
    static std::shared_ptr<AudioClip> Silence(std::string name, float seconds,
                                              int sampleRate = 8000);
};

}  // namespace eng
