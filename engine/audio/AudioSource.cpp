/*
 * Plays a clip on a channel borrowed from the current device. Play takes the channel when none is
 * held and keeps it across stops; destruction gives it back. A channel number means something only
 * on the device that gave it, so it is used through Device(), which compares serials.
 */
#include "engine/audio/AudioSource.h"

#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"

namespace eng {

AudioSource::~AudioSource() {
    Release();
}

// Asks Existing() and not Current(), so that stopping or destroying a source never creates a
// device.
AudioDevice* AudioSource::Device() const {
    AudioDevice* d = AudioDevice::Existing();
    return channel_ >= 0 && d && d->Serial() == deviceSerial_ ? d : nullptr;
}

// If the device was replaced, the number is only forgotten: closing it on the new device could cut
// off another source.
void AudioSource::Release() {
    if (AudioDevice* d = Device()) d->CloseChannel(channel_);
    channel_ = -1;
}

void AudioSource::Play() {
    GS_GUARD(IsShownAndEnabled(), "'" + sceneObject().Path() + "' is disabled or hidden");
    GS_GUARD(clip, "'" + sceneObject().Path() + "' has no clip");
    AudioDevice* d = Device();
    if (!d) {
        // First play, or the front end changed devices: take a channel on the current one.
        d = AudioDevice::Current();
        if (!d) return;
        channel_ = d->OpenChannel();
        deviceSerial_ = d->Serial();
        if (channel_ < 0) return;
    }
    d->Play(channel_, clip, loop, volume);
    // Kept apart from `clip`, so the stop event names what was started even if `clip` has changed
    // since.
    started_ = clip;
    if (TraceEvent t("audio"); t.Active())
        t.Add("event", "start")
            .Add("source", sceneObject().Path())
            .Add("clip", clip->name)
            .Add("loop", loop)
            .Emit();
}

void AudioSource::Stop() {
    if (AudioDevice* d = Device()) d->Stop(channel_);
    // A clip that ran out by itself is still in started_, so its stop is traced here, once.
    if (!started_) return;
    std::shared_ptr<const AudioClip> was = std::move(started_);
    started_.reset();
    if (TraceEvent t("audio"); t.Active())
        t.Add("event", "stop").Add("source", sceneObject().Path()).Add("clip", was->name).Emit();
}

bool AudioSource::IsPlaying() const {
    AudioDevice* d = Device();
    return d && d->IsPlaying(channel_);
}

void AudioSource::OnDisabled() {
    Stop();
}

void AudioSource::OnDestroyed() {
    Stop();
    Release();
}

}  // namespace eng
