/*
 * Finds the device an engine plays through, or gives it a silent one, and numbers devices so that
 * a source can tell a new one from the one that gave its channel.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"

namespace eng {

namespace {
// Raised before use, so the first device gets 1 and a source's initial 0 matches none.
uint64_t gNextSerial = 0;
}

AudioDevice::AudioDevice() : serial_(++gNextSerial) {}

float AudioDevice::PlayedVolume(float volume) {
    float v = std::clamp(volume, 0.0f, 1.0f);
    return v == v ? v : 0.0f;  // NaN passes the clamp
}

AudioDevice& AudioDevice::For(Engine& engine) {
    if (AudioDevice* d = engine.Service<AudioDevice>()) return *d;
    auto device = std::make_shared<NullAudioDevice>();
    // Taken before the move below leaves `device` empty.
    AudioDevice* raw = device.get();
    engine.Provide<AudioDevice>(std::move(device));
    return *raw;
}

AudioDevice* AudioDevice::Current() {
    Engine* e = Engine::CurrentOrNull();
    return e ? &For(*e) : nullptr;
}

AudioDevice* AudioDevice::Existing() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->Service<AudioDevice>() : nullptr;
}

}  // namespace eng
