#pragma once
// A clip as the bytes of a 16-bit PCM WAV file, for audio libraries that load sounds from
// memory and convert them to their output format themselves (SDL_mixer does).

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

// The RIFF image of `clip`; empty when the clip has nothing to play (no samples, no sample
// rate, or other than one or two channels).
std::vector<uint8_t> WavImage(const AudioClip& clip);

}  // namespace eng
