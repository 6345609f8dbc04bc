#pragma once
// Plays the sound cues, one channel per cue: the audio sources on the manager's object and its
// descendants, depth first in child order, entry i playing cue i. Playing a cue restarts its
// channel. A cue can report its end; that wait runs on a SequenceHost on the channel's object,
// so stopping the channel (or hiding it) drops the completion with it.
//
// One manager for the program: the first one created keeps the instance and survives scene
// changes; a later one removes its own object at once.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SharedInstance.h"
#include "game/audio/AudioList.h"
#include "game/tween/SequenceHost.h"

class AudioManager : public eng::Behaviour {
  public:
    // Filled at creation; entry i is the channel of the cue with value i.
    std::vector<eng::Ref<eng::AudioSource>> audioSources;

    // The one manager, or null before it is created (or once it is gone).
    static AudioManager* Instance();
    static void SetInstance(AudioManager* manager);

    // While paused, new cues are ignored; sounds already playing go on.
    bool AudioPaused() const { return audioPaused; }
    void SetAudioPaused(bool paused) { audioPaused = paused; }
    // Master volume, 0 to 1: a cue plays at its channel's own volume times this. Taken when a
    // cue starts; sounds already playing keep theirs.
    float AudioVolume() const { return audioVolume; }
    void SetAudioVolume(float volume);

    // Restarts the cue's channel. loopCount 0 plays once, n > 0 plays n + 1 passes and then
    // stops the channel, negative loops until stopped. Unless looping for ever, OnComplete runs
    // when the passes are over (never inside this call), if the channel was not stopped or
    // restarted before.
    void Play(AudioList audioID, int32_t loopCount, std::function<void()> OnComplete = {});
    // Restarts the cue's channel for one pass; OnComplete, if given, runs after the clip's
    // length (the channel is left alone then).
    void PlayOneShot(AudioList audioID, std::function<void()> OnComplete = {});
    // Drops the channel's pending completions and stops its sound.
    void Stop(AudioList audioID);
    void StopAll();

    // The cue's channel, or null when it has none (NONE, say).
    eng::AudioSource* Sources(AudioList audioID);

    // Raised each time a cue's channel starts from the beginning (captions listen; a sound
    // shorter than a frame would slip past anyone who only looks each frame).
    eng::Event<AudioList> OnCueStarted;
    // Raised by every Stop of a cue that has a channel, after its sound stopped.
    eng::Event<AudioList> OnCueStopped;

  protected:
    void OnCreated() override;

  private:
    // Index of the cue's channel, or -1 when it has none.
    int ChannelIndex(AudioList audioID) const;
    SequenceHost* Host(int index) const;
    // Starts the channel from the beginning at the master volume.
    void StartChannel(int index, bool loop);
    // Waits `duration` game seconds on the channel's host, then (when stopAfter) stops the
    // channel and calls OnComplete if given.
    void StartCompletionWait(int index, float duration, bool stopAfter,
                             std::function<void()> OnComplete);

    bool audioPaused = false;
    float audioVolume = 1.0f;
    // hosts[i] runs the completion waits of audioSources[i]; a channel sharing its object with
    // another still has a host of its own.
    std::vector<eng::Ref<SequenceHost>> hosts;

    static eng::SharedInstance<AudioManager> instance;
};
