// Writes a clip's samples behind a 44-byte WAV header, little-endian as the format wants.

#include "engine/audio/WavImage.h"

namespace eng {

namespace {
// Low byte first: 0x1234 is written as 34 12.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xffff));
    Put16(out, static_cast<uint16_t>(v >> 16));
}
}  // namespace

std::vector<uint8_t> WavImage(const AudioClip& clip) {
    if (clip.channels < 1 || clip.channels > 2 || clip.sampleRate <= 0 || clip.Frames() == 0)
        return {};
    // Two bytes a sample: 100 stereo frames take 400.
    const uint32_t dataBytes = static_cast<uint32_t>(clip.Frames() * clip.channels * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // Counts what follows this field: the 44 header bytes less the first 8, plus the samples.
    Put32(out, 36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    // The size of the six fields up to the "data" tag: 2 + 2 + 4 + 4 + 2 + 2.
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<uint16_t>(clip.channels));
    Put32(out, static_cast<uint32_t>(clip.sampleRate));
    // Bytes per second, 88200 for mono at 44100; the next field is bytes per frame.
    Put32(out, static_cast<uint32_t>(clip.sampleRate * clip.channels * 2));
    Put16(out, static_cast<uint16_t>(clip.channels * 2));
    Put16(out, 16);
    tag("data");
    Put32(out, dataBytes);
    // The cast keeps the sample's bits, so -1 is written as ff ff.
    for (size_t i = 0; i < dataBytes / 2; ++i)
        Put16(out, static_cast<uint16_t>(clip.samples[i]));
    return out;
}

}  // namespace eng
