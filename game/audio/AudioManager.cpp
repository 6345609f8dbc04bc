/*
 * Plays sound cues on the audio sources found below the manager's object, using a cue's value as
 * the index of its channel. OnCreated fills the sources and a matching list of sequence hosts, and
 * the rest of the code reaches both by that same index. A start first stops the channel, then
 * plays it, and where needed leaves a timed wait on the host that stops the sound or calls back.
 */
#include "game/audio/AudioManager.h"

#include <cmath>
#include <utility>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/sched/Sequence.h"

eng::SharedInstance<AudioManager> AudioManager::instance;

AudioManager* AudioManager::Instance() {
    return instance.Get();
}

void AudioManager::SetInstance(AudioManager* manager) {
    instance.Set(manager);
}

void AudioManager::SetAudioVolume(float volume) {
    // NaN would pass both comparisons below and be stored, so the old volume stays instead.
    if (std::isnan(volume)) return;
    audioVolume = volume < 0.0f ? 0.0f : volume > 1.0f ? 1.0f : volume;
}

void AudioManager::OnCreated() {
    if (!instance.Claim(this, eng::SharedRule::FirstWins)) {
        // A later scene brought its own manager: the first one's channels stay in use.
        sceneObject().scene().Destroy(&sceneObject());
        return;
    }
    sceneObject().KeepAcrossScenes();

    audioSources.clear();
    hosts.clear();
    for (eng::AudioSource* source : sceneObject().FindBelow<eng::AudioSource>())
        audioSources.emplace_back(source);
    // One host per source, in the same order, lets Stop cancel one channel's waits without
    // touching the others.
    for (const eng::Ref<eng::AudioSource>& source : audioSources)
        hosts.emplace_back(source->sceneObject().Add<SequenceHost>());
}

int AudioManager::ChannelIndex(AudioList audioID) const {
    const auto i = static_cast<int32_t>(audioID);
    // With nine sources, CAROUSELSPIN (8) is the last valid cue and NONE (9) gives -1.
    return i >= 0 && static_cast<size_t>(i) < audioSources.size() ? i : -1;
}

SequenceHost* AudioManager::Host(int index) const {
    return index >= 0 && static_cast<size_t>(index) < hosts.size() ? hosts[index].Get() : nullptr;
}

eng::AudioSource* AudioManager::Sources(AudioList audioID) {
    int i = ChannelIndex(audioID);
    return i < 0 ? nullptr : audioSources[i].Get();
}

void AudioManager::StartChannel(int index, bool loop) {
    eng::AudioSource* source = audioSources[index].Get();
    if (!source) return;
    source->loop = loop;
    // The channel keeps its own volume; the master volume only scales this start.
    const float own = source->volume;
    // An own volume of 0.5 under a master of 0.4 starts at 0.2; without the restore below, the
    // next start would give 0.08.
    source->volume = own * audioVolume;
    source->Play();
    source->volume = own;
    OnCueStarted.Raise(static_cast<AudioList>(index));
}

namespace {

eng::Sequence CompletionWait(eng::Ref<AudioManager> manager, AudioList audioID, float duration,
                             bool stopAfter, std::function<void()> OnComplete) {
    co_await eng::Seconds{duration};
    // Stopping ends this wait too; it still runs to its end, as the scheduler lets a sequence
    // that stops itself finish its step.
    if (stopAfter)
        if (AudioManager* m = manager.Get()) m->Stop(audioID);
    // Called after Stop, so a callback that starts the same cue again is not cut off.
    if (OnComplete) OnComplete();
}

}  // namespace

void AudioManager::StartCompletionWait(int index, float duration, bool stopAfter,
                                       std::function<void()> OnComplete) {
    SequenceHost* host = Host(index);
    if (!host) return;
    host->StartSequence(CompletionWait(this, static_cast<AudioList>(index), duration, stopAfter,
                                       std::move(OnComplete)));
}

void AudioManager::Play(AudioList audioID, int32_t loopCount, std::function<void()> OnComplete) {
    const int i = ChannelIndex(audioID);
    if (i < 0 || audioPaused) return;
    // A wait left from the earlier start would otherwise stop the new sound too soon.
    Stop(audioID);
    eng::AudioSource* source = audioSources[i].Get();
    if (!source) return;
    StartChannel(i, loopCount != 0);
    // A negative count loops until Stop, and OnComplete is not called. A count of 2 means three
    // passes, so a 1.5 s clip waits 4.5 s.
    if (loopCount < 0) return;
    const float length = source->clip ? source->clip->Length() : 0.0f;
    // In double: loopCount + 1 must not overflow.
    const auto passes = static_cast<double>(loopCount) + 1.0;
    StartCompletionWait(i, static_cast<float>(passes * length), true, std::move(OnComplete));
}

void AudioManager::PlayOneShot(AudioList audioID, std::function<void()> OnComplete) {
    const int i = ChannelIndex(audioID);
    if (i < 0 || audioPaused) return;
    Stop(audioID);
    eng::AudioSource* source = audioSources[i].Get();
    if (!source) return;
    StartChannel(i, false);
    // The sound does not loop, so only a callback needs a wait.
    if (!OnComplete) return;
    const float length = source->clip ? source->clip->Length() : 0.0f;
    StartCompletionWait(i, length, false, std::move(OnComplete));
}

void AudioManager::Stop(AudioList audioID) {
    const int i = ChannelIndex(audioID);
    if (i < 0) return;
    if (SequenceHost* host = Host(i)) host->StopAllSequences();
    if (eng::AudioSource* source = audioSources[i].Get()) source->Stop();
    // Raised even if the channel was idle.
    OnCueStopped.Raise(audioID);
}

void AudioManager::StopAll() {
    for (size_t i = 0; i < audioSources.size(); ++i)
        Stop(static_cast<AudioList>(i));
}
