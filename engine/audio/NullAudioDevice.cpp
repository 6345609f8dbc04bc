/*
 * Models playback purely as bookkeeping: Play stores a start time and a length, and IsPlaying
 * compares them with the clock, so nothing has to be ticked. A channel id is an index into
 * channels_, and closed ids go to free_ for reuse. Calls that take an id look it up through Get
 * first, so an unknown or closed id does nothing or yields false or zero.
 */
#include "engine/audio/NullAudioDevice.h"

#include "engine/core/Engine.h"

namespace eng {

namespace {
// The scheduler's slack on timed waits, so a clip and a wait of its length end on one frame.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

NullAudioDevice::NullAudioDevice(Clock clock) : clock_(std::move(clock)) {}

double NullAudioDevice::Now() const {
    if (clock_) return clock_();
    Engine* e = Engine::CurrentOrNull();
    return e ? e->time().time : 0.0;
}

const NullAudioDevice::Channel* NullAudioDevice::Get(int channel) const {
    if (channel < 0 || static_cast<size_t>(channel) >= channels_.size()) return nullptr;
    const Channel& c = channels_[static_cast<size_t>(channel)];
    return c.open ? &c : nullptr;
}

int NullAudioDevice::OpenChannel() {
    int id;
    if (!free_.empty()) {
        id = free_.back();
        free_.pop_back();
    } else {
        id = static_cast<int>(channels_.size());
        channels_.emplace_back();
    }
    channels_[static_cast<size_t>(id)] = Channel{};
    channels_[static_cast<size_t>(id)].open = true;
    return id;
}

void NullAudioDevice::CloseChannel(int channel) {
    // This check also makes a second close harmless: pushing the same id to free_ twice would
    // later hand one channel to two owners.
    if (!Get(channel)) return;
    channels_[static_cast<size_t>(channel)] = Channel{};
    free_.push_back(channel);
}

void NullAudioDevice::Play(int channel, const std::shared_ptr<const AudioClip>& clip, bool loop,
                           float volume) {
    if (!Get(channel)) return;
    Channel& c = channels_[static_cast<size_t>(channel)];
    c.length = clip ? clip->Length() : 0.0;
    // Without a clip, or with one of zero length, the channel stays silent even when loop is set.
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
    // A 2 second clip started at 10.0 plays at 11.9 and has ended at 12.0, or a hair before it
    // within the epsilon.
    return c->loop || Now() - c->start < c->length - kTimeEpsilon;
}

size_t NullAudioDevice::OpenChannelCount() const {
    size_t n = 0;
    for (const Channel& c : channels_)
        n += c.open ? 1 : 0;
    return n;
}

float NullAudioDevice::Volume(int channel) const {
    const Channel* c = Get(channel);
    return c ? c->volume : 0.0f;
}

}  // namespace eng
