/*
 * Plays by bookkeeping alone: Play notes the start time and the clip's length, and IsPlaying
 * compares them with the clock when asked, so nothing needs updating each frame. ids_ says which
 * channels are open and channels_ holds their state at the same index.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/core/Engine.h"

namespace eng {

namespace {
// The scheduler's slack on timed waits, so a clip and a wait of its length end on one frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

NullAudioDevice::NullAudioDevice(Clock clock) : clock_(std::move(clock)) {}

// With neither a clock nor an engine, time stands still at 0.
double NullAudioDevice::Now() const {
    if (clock_) return clock_();
    Engine* e = Engine::CurrentOrNull();
    return e ? e->time().time : 0.0;
}

const NullAudioDevice::Channel* NullAudioDevice::Get(int channel) const {
    return ids_.IsOpen(channel) ? &channels_[static_cast<size_t>(channel)] : nullptr;
}

int NullAudioDevice::OpenChannel() {
    const int id = ids_.Open();
    if (static_cast<size_t>(id) >= channels_.size()) channels_.resize(static_cast<size_t>(id) + 1);
    channels_[static_cast<size_t>(id)] = Channel{};
    return id;
}

void NullAudioDevice::CloseChannel(int channel) {
    if (!ids_.Close(channel)) return;
    channels_[static_cast<size_t>(channel)] = Channel{};
}

void NullAudioDevice::Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop,
                           float volume) {
    if (!Get(channel)) return;
    Channel& c = channels_[static_cast<size_t>(channel)];
    // A null or empty clip has length 0 and leaves the channel not playing, even when looping.
    c.length = clip ? clip->Length() : 0.0;
    c.playing = c.length > 0;
    c.loop = loop;
    c.start = Now();
    c.volume = volume;
}

void NullAudioDevice::Stop(int channel) {
    if (Get(channel)) channels_[static_cast<size_t>(channel)].playing = false;
}

bool NullAudioDevice::IsPlaying(int channel) const {
    const Channel* c = Get(channel);
    if (!c || !c->playing) return false;
    // A clip of 0.5 seconds started at 2.0 has ended at 2.5, even if rounding puts the clock a
    // hair below.
    return c->loop || Now() - c->start < c->length - kTimeEpsilon;
}

size_t NullAudioDevice::OpenChannelCount() const {
    return ids_.OpenCount();
}

float NullAudioDevice::Volume(int channel) const {
    const Channel* c = Get(channel);
    return c ? c->volume : 0.0f;
}

}  // namespace eng
