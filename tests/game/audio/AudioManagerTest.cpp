/*
 * Plays cues through the audio manager on a silent device and compares what happened, and in which
 * frame, with an expected story. AudioScene builds the manager and its channels, turns audio lines
 * from the engine trace into story entries, and hands out completion callbacks that write to the
 * same story. That puts starts, stops and completions in one ordered list. Tests act between
 * frames and then advance with StepTo, so frame numbers can be worked out from the clip lengths.
 * The channel lookup test builds its own scene instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "game/audio/AudioManager.h"
#include "game/tween/SequenceHost.h"

using A = AudioList;

namespace {

// Something that happened, with the frame it happened in (frame 0: at the call, between
// frames): audio starts and stops from the trace and the completions handed out by the test.
struct Happening {
    int frame;
    std::string what;
    // Lets whole stories be compared with a single EXPECT_EQ.
    bool operator==(const Happening&) const = default;
};
[[maybe_unused]] std::ostream& operator<<(std::ostream& os, const Happening& h) {
    return os << "{" << h.frame << ", " << h.what << "}";
}
using Story = std::vector<Happening>;

// Nine channels "Cue0".."Cue8" under "Audio", in cue order, each a silent clip of 1 s unless
// told, on the null device. Frames of 0.25 s, so that clip ends fall exactly on frames.
struct AudioScene {
    // A 1 s clip lasts four frames, so one started at frame 0 ends at frame 4. A quarter is exact
    // in binary, so no rounding shifts an end by a frame.
    test::TestWorld world{{}, 0.25f};
    AudioManager* manager = nullptr;
    Story story;
    // Counts the frames stepped by StepTo. The constructor's own step is left out, so a test
    // begins at frame 0.
    int frame = 0;

    explicit AudioScene(std::vector<float> clipSeconds = {}, size_t channels = 9) {
        // The trace callback holds a pointer to this object, so the scene must not be copied or
        // moved while it is open.
        eng::Trace::Open([this](std::string_view line) { Record(line); });
        // Missing lengths become 1 s, and lengths beyond the channel count are dropped.
        clipSeconds.resize(channels, 1.0f);
        {
            // The manager is added before its channels exist. The scope holds its start back until
            // the whole tree is built, so it finds them all.
            eng::BuildScope scope(world.scene());
            eng::SceneObject* root = world.Create("Audio");
            manager = root->Add<AudioManager>();
            for (size_t i = 0; i < channels; ++i) {
                auto* s = world.Create("Cue" + std::to_string(i), &root->transform())
                              ->Add<eng::AudioSource>();
                s->clip = eng::AudioClip::Silence("clip" + std::to_string(i), clipSeconds[i]);
            }
        }
        world.Step();
    }
    // Runs before the members are destroyed, so sounds that end while the world is torn down
    // cannot write to a story that is already gone.
    ~AudioScene() { eng::Trace::Close(); }

    // Reduces a trace line to "start Cue4 once", "start Cue4 loop" or "stop Cue4". The name is
    // what follows the six characters of "Audio/" up to the next quote, so channels have to sit
    // under the Audio object. An audio event other than a start is recorded as a stop.
    void Record(std::string_view line) {
        if (line.find("\"kind\":\"audio\"") == std::string_view::npos) return;
        const bool start = line.find("\"event\":\"start\"") != std::string_view::npos;
        const size_t at = line.find("Audio/");
        const size_t end = line.find('"', at);
        std::string what =
            (start ? "start " : "stop ") + std::string(line.substr(at + 6, end - at - 6));
        if (start) what += line.find("\"loop\":true") != std::string_view::npos ? " loop" : " once";
        story.push_back({frame, what});
    }
    std::function<void()> Done(std::string name) {
        // The frame is read when the callback runs, not when it is made, so the entry shows when
        // the completion arrived.
        return [this, name] { story.push_back({frame, "done " + name}); };
    }
    // The target is a frame number and not a count: StepTo(16) after StepTo(12) steps four frames.
    // A target already reached does nothing.
    void StepTo(int target) {
        while (frame < target) {
            // Raised before the step, so whatever happens during the step carries the new number.
            ++frame;
            world.Step();
        }
    }
    // Needs a cue that has a channel, since Sources returns null for others.
    bool Playing(A cue) { return manager->Sources(cue)->IsPlaying(); }
};

// With Play, the manager stops the channel and the completion follows in the same frame. A one
// shot is left to run out by itself, so its story has no stop entry.
TEST(AudioManager, CompletionsComeAfterTheirPassesAndOnlyPlayStopsTheChannel) {
    struct Case {
        const char* what;
        bool oneShot;
        // Passes after the first: 0 plays once, 2 plays three times, and -1 never ends. Three
        // passes of a 1 s clip end at frame 3 * 4 = 12.
        int loopCount;
        float clip;
        bool callback;
        Story expected;  // over 24 frames (6 s)
        bool playingAtEnd;
    };
    const Case cases[] = {
        {"once, 2 s clip",
         false,
         0,
         2.0f,
         true,
         {{0, "start Cue4 once"}, {8, "stop Cue4"}, {8, "done a"}},
         false},
        {"three passes of a 1 s clip",
         false,
         2,
         1.0f,
         true,
         {{0, "start Cue4 loop"}, {12, "stop Cue4"}, {12, "done a"}},
         false},
        {"two passes, no callback: still stopped",
         false,
         1,
         1.0f,
         false,
         {{0, "start Cue4 loop"}, {8, "stop Cue4"}},
         false},
        {"once, no callback: still stopped",
         false,
         0,
         1.0f,
         false,
         {{0, "start Cue4 once"}, {4, "stop Cue4"}},
         false},
        {"for ever", false, -1, 1.0f, true, {{0, "start Cue4 loop"}}, true},
        {"one shot with a callback",
         true,
         0,
         1.0f,
         true,
         {{0, "start Cue4 once"}, {4, "done a"}},
         false},
        {"one shot without", true, 0, 1.0f, false, {{0, "start Cue4 once"}}, false},
        {"empty clip: done on the next frame, never inside the call",
         false,
         0,
         0.0f,
         true,
         {{0, "start Cue4 once"}, {1, "stop Cue4"}, {1, "done a"}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<float> clips(9, 1.0f);
        // ACCIDENT uses channel 4, shown as Cue4 in the stories.
        clips[4] = c.clip;
        AudioScene s(clips);
        // Without a callback an empty function is passed, which the manager has to accept and
        // still stop the channel on time.
        std::function<void()> cb = c.callback ? s.Done("a") : nullptr;
        if (c.oneShot)
            s.manager->PlayOneShot(A::ACCIDENT, cb);
        else
            s.manager->Play(A::ACCIDENT, c.loopCount, cb);
        s.StepTo(24);
        EXPECT_EQ(s.story, c.expected);
        EXPECT_EQ(s.Playing(A::ACCIDENT), c.playingAtEnd);
    }
}

// A completion belongs to one run of its channel. When that run is cut short the completion must
// not arrive later, not even during the run that replaces it.
TEST(AudioManager, StoppingOrRestartingAChannelDropsItsPendingCompletion) {
    struct Case {
        const char* what;
        // Both steps act between frames, so what they cause is recorded under frame 0 and frame 2.
        std::function<void(AudioScene&)> at0, at2;  // at the call and two frames (0.5 s) on
        Story expected;                             // over 16 frames
    };
    // In the first case run 1 was due at frame 4 and run 2, started at frame 2, is due at 6. "done
    // 2" alone at frame 6 shows that the first completion was dropped and the second counted from
    // its own start.
    const Case cases[] = {
        {"one shot restarted by a one shot",
         [](AudioScene& s) { s.manager->PlayOneShot(A::SUCCESS, s.Done("1")); },
         [](AudioScene& s) { s.manager->PlayOneShot(A::SUCCESS, s.Done("2")); },
         {{0, "start Cue5 once"}, {2, "stop Cue5"}, {2, "start Cue5 once"}, {6, "done 2"}}},
        {"play stopped",
         [](AudioScene& s) { s.manager->Play(A::SUCCESS, 0, s.Done("1")); },
         [](AudioScene& s) { s.manager->Stop(A::SUCCESS); },
         {{0, "start Cue5 once"}, {2, "stop Cue5"}}},
        {"endless loop stopped",
         [](AudioScene& s) { s.manager->Play(A::GRINDINGLOOP, -1, s.Done("1")); },
         [](AudioScene& s) { s.manager->Stop(A::GRINDINGLOOP); },
         {{0, "start Cue1 loop"}, {2, "stop Cue1"}}},
        {"stop all, in cue order",
         [](AudioScene& s) {
             // Four passes would end at frame 16, the last one stepped, so a completion that
             // survived StopAll would still show up in the story.
             s.manager->Play(A::CAROUSELSPIN, 3, s.Done("8"));
             s.manager->PlayOneShot(A::BUTTONCLICK, s.Done("3"));
         },
         [](AudioScene& s) { s.manager->StopAll(); },
         {{0, "start Cue8 loop"}, {0, "start Cue3 once"}, {2, "stop Cue3"}, {2, "stop Cue8"}}},
        {"a cue leaves the others alone",
         [](AudioScene& s) {
             // Both would be done at frame 4, so stopping one must leave the other's completion
             // where it was.
             s.manager->PlayOneShot(A::BUTTONCLICK, s.Done("3"));
             s.manager->PlayOneShot(A::SUCCESS, s.Done("5"));
         },
         [](AudioScene& s) { s.manager->Stop(A::BUTTONCLICK); },
         {{0, "start Cue3 once"}, {0, "start Cue5 once"}, {2, "stop Cue3"}, {4, "done 5"}}},
        {"channel hidden",
         [](AudioScene& s) { s.manager->Play(A::SUCCESS, 0, s.Done("1")); },
         [](AudioScene& s) { s.manager->Sources(A::SUCCESS)->sceneObject().SetShown(false); },
         {{0, "start Cue5 once"}, {2, "stop Cue5"}}},
        {"a completion that replays its own cue",
         [](AudioScene& s) {
             // The new run starts inside the old run's completion, in frame 4. The stop has to
             // come before the completion, or it would cut off the run that the completion has
             // just started.
             s.manager->Play(A::SUCCESS, 0, [&s] {
                 s.story.push_back({s.frame, "done 1"});
                 s.manager->Play(A::SUCCESS, 0, s.Done("2"));
             });
         },
         [](AudioScene&) {},
         {{0, "start Cue5 once"},
          {4, "stop Cue5"},
          {4, "done 1"},
          {4, "start Cue5 once"},
          {8, "stop Cue5"},
          {8, "done 2"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case, so nothing pending carries over.
        AudioScene s;
        c.at0(s);
        s.StepTo(2);
        c.at2(s);
        s.StepTo(16);
        EXPECT_EQ(s.story, c.expected);
    }
}

// Pausing blocks new requests but leaves a running channel alone. Blocked requests are dropped
// along with their callbacks, not kept for later.
TEST(AudioManager, WhilePausedNewCuesNeitherStopNorStartAnything) {
    AudioScene s;
    s.manager->Play(A::GRINDINGLOOP, -1);
    s.manager->SetAudioPaused(true);
    ASSERT_TRUE(s.manager->AudioPaused());
    // Two requests aim at the busy channel and two at idle ones, so neither a restart nor a first
    // start gets through.
    s.manager->PlayOneShot(A::GRINDINGLOOP, s.Done("a"));
    s.manager->Play(A::GRINDINGLOOP, 0, s.Done("b"));
    s.manager->PlayOneShot(A::BUTTONCLICK, s.Done("c"));
    s.manager->Play(A::SUCCESS, 1, s.Done("d"));
    // 3 s is longer than any of the four requests would take, so a delayed start or completion
    // would be seen.
    s.StepTo(12);
    EXPECT_EQ(s.story, (Story{{0, "start Cue1 loop"}}));
    EXPECT_TRUE(s.Playing(A::GRINDINGLOOP));
    EXPECT_FALSE(s.Playing(A::BUTTONCLICK));

    // Stopping still works while paused; playing works again once unpaused.
    s.manager->Stop(A::GRINDINGLOOP);
    s.manager->SetAudioPaused(false);
    // The test is at frame 12 now, so the 1 s clip is done at 16.
    s.manager->PlayOneShot(A::BUTTONCLICK, s.Done("e"));
    s.StepTo(16);
    EXPECT_EQ(
        s.story,
        (Story{
            {0, "start Cue1 loop"}, {12, "stop Cue1"}, {12, "start Cue3 once"}, {16, "done e"}}));
}

TEST(AudioManager, CuesWithoutAChannelAreIgnored) {
    {
        // The inner block closes this scene's trace before the next scene opens its own.
        AudioScene s;
        EXPECT_EQ(s.manager->Sources(A::NONE), nullptr);
        EXPECT_EQ(s.manager->Sources(static_cast<A>(-1)), nullptr);
        // The last of the nine channels, so the valid cues run from 0 to 8.
        EXPECT_EQ(s.manager->Sources(A::CAROUSELSPIN),
                  s.world.scene().Find("Audio/Cue8")->Get<eng::AudioSource>());
        // Ignored cues drop their callback as well: eight frames later not even a completion has
        // arrived.
        s.manager->Play(A::NONE, 0, s.Done("a"));
        s.manager->PlayOneShot(A::NONE, s.Done("b"));
        s.manager->Play(static_cast<A>(-3), 0, s.Done("c"));
        s.manager->Stop(A::NONE);
        s.StepTo(8);
        EXPECT_TRUE(s.story.empty());
    }
    // With only three channels, the cues above them are ignored the same way.
    AudioScene few({}, 3);
    // SUCCESS is cue 5 and has no channel among three, while GRINDINGEND is cue 2 and uses the
    // last one. StopAll then ends it at frame 0, so "done e" never comes.
    few.manager->PlayOneShot(A::SUCCESS, few.Done("d"));
    few.manager->PlayOneShot(A::GRINDINGEND, few.Done("e"));
    few.manager->StopAll();
    few.StepTo(8);
    EXPECT_EQ(few.story, (Story{{0, "start Cue2 once"}, {0, "stop Cue2"}}));
}

// The position in the depth-first walk is the cue number, so adding, moving or hiding a source
// shifts the cues after it.
TEST(AudioManager, ChannelsAreTheActiveSourcesDepthFirstEachWithItsOwnRunner) {
    test::TestWorld world;
    AudioManager* manager;
    std::vector<eng::AudioSource*> expected;
    {
        eng::BuildScope scope(world.scene());
        eng::SceneObject* root = world.Create("Audio");
        manager = root->Add<AudioManager>();
        auto add = [&](eng::SceneObject* o) {
            auto* s = o->Add<eng::AudioSource>();
            s->clip = eng::AudioClip::Silence("c", 1.0f);
            return s;
        };
        // The expected order is root 0, A 1, A1 2, and the two sources on B 3 and 4. A1 comes
        // before B because children are visited before the next sibling.
        expected.push_back(add(root));  // the manager's own object first
        eng::SceneObject* a = world.Create("A", &root->transform());
        expected.push_back(add(a));
        expected.push_back(add(world.Create("A1", &a->transform())));
        eng::SceneObject* hidden = world.Create("Hidden", &root->transform());
        add(hidden);
        add(world.Create("Below", &hidden->transform()));
        // Hidden before the scope ends, so neither this source nor the one below it becomes a
        // channel.
        hidden->SetShown(false);
        eng::SceneObject* b = world.Create("B", &root->transform());
        expected.push_back(add(b));
        expected.push_back(add(b));  // two channels on one object
    }
    // The sizes must match before the loop indexes both lists.
    ASSERT_EQ(manager->audioSources.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(manager->audioSources[i].Get(), expected[i]) << i;
        EXPECT_EQ(manager->Sources(static_cast<A>(i)), expected[i]) << i;
    }
    // A channel's runner sits on the object of its source, so B has two and the skipped object
    // none.
    EXPECT_EQ(world.scene().Find("Audio")->GetAll<SequenceHost>().size(), 1u);
    EXPECT_EQ(world.scene().Find("Audio/B")->GetAll<SequenceHost>().size(), 2u);
    EXPECT_EQ(world.scene().Find("Audio/Hidden")->GetAll<SequenceHost>().size(), 0u);

    // The two channels on B keep their completions apart.
    int done = 0;
    manager->PlayOneShot(static_cast<A>(3), [&] { ++done; });
    manager->PlayOneShot(static_cast<A>(4), [&] { ++done; });
    manager->Stop(static_cast<A>(3));
    // Longer than the 1 s clips. Cue 3 was stopped, so only cue 4's completion arrives.
    world.StepSeconds(1.5f);
    EXPECT_EQ(done, 1);
}

TEST(AudioManager, TheFirstManagerStaysAndSurvivesSceneChangesALaterOneRemovesItself) {
    AudioScene s;
    ASSERT_EQ(AudioManager::Instance(), s.manager);
    // Being kept across scenes is what lets the manager and its channels outlast the unload below.
    EXPECT_TRUE(s.manager->sceneObject().KeptAcrossScenes());

    AudioManager* second;
    {
        eng::BuildScope scope(s.world.scene());
        eng::SceneObject* root = s.world.Create("Audio2");
        second = root->Add<AudioManager>();
        root->Add<eng::AudioSource>()->clip = eng::AudioClip::Silence("x", 1.0f);
    }
    // The second manager takes no channels, although a source sits on its own object.
    EXPECT_TRUE(second->audioSources.empty());
    EXPECT_EQ(AudioManager::Instance(), s.manager);
    s.world.scene().UnloadScene();
    // One frame for the scene change to finish, which makes the later start fall in frame 1 and
    // its completion in frame 1 + 4 = 5.
    s.StepTo(1);
    EXPECT_EQ(s.world.scene().Find("Audio2"), nullptr);
    ASSERT_NE(s.world.scene().Find("Audio"), nullptr);
    ASSERT_EQ(AudioManager::Instance(), s.manager);
    s.manager->PlayOneShot(A::BUTTONCLICK, s.Done("a"));
    s.StepTo(5);
    EXPECT_EQ(s.story, (Story{{1, "start Cue3 once"}, {5, "done a"}}));
}

// The manager's volume is multiplied in when a cue starts, and the result goes to the device. The
// source keeps its own value, so repeated plays do not get quieter and quieter.
TEST(AudioManager, VolumeScalesEachStartAndLeavesTheChannelsOwnSetting) {
    AudioScene s;
    eng::AudioSource* click = s.manager->Sources(A::BUTTONCLICK);
    click->volume = 0.8f;
    EXPECT_FLOAT_EQ(s.manager->AudioVolume(), 1.0f);
    s.manager->SetAudioVolume(0.5f);
    s.manager->PlayOneShot(A::BUTTONCLICK);
    auto* device = dynamic_cast<eng::NullAudioDevice*>(eng::AudioDevice::Current());
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->OpenChannelCount(), 1u);  // the only channel played so far: 0
    // 0.8 from the channel times 0.5 from the manager.
    EXPECT_FLOAT_EQ(device->Volume(0), 0.4f);
    EXPECT_FLOAT_EQ(click->volume, 0.8f);

    struct Case {
        float set, stored;
    };
    // Values outside 0..1 are clamped, and NaN leaves the last good value in place. The order
    // matters, because the NaN case expects the 0.25 set just before it.
    const Case cases[] = {{2.0f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}, {NAN, 0.25f}};
    for (const Case& c : cases) {
        s.manager->SetAudioVolume(c.set);
        EXPECT_FLOAT_EQ(s.manager->AudioVolume(), c.stored) << c.set;
    }
    // Played again because a new volume is applied at a start: 0.8 * 0.25 = 0.2, on the same
    // device channel.
    s.manager->PlayOneShot(A::BUTTONCLICK);
    EXPECT_FLOAT_EQ(device->Volume(0), 0.2f);
}

}  // namespace

TEST(AudioManager, ReportsEachStartAndStopOfACueThatHasAChannel) {
    AudioScene s;
    std::vector<std::string> heard;
    // Cues are written as numbers: 4 is ACCIDENT and 1 is GRINDINGLOOP.
    s.manager->OnCueStarted.Add(
        [&](A cue) { heard.push_back("start " + std::to_string(int(cue))); });
    s.manager->OnCueStopped.Add(
        [&](A cue) { heard.push_back("stop " + std::to_string(int(cue))); });
    // The stop is reported even though the channel was idle, so a listener must not take it as
    // proof that a sound was playing.
    s.manager->PlayOneShot(A::ACCIDENT);  // a restart stops the channel first
    s.manager->Play(A::GRINDINGLOOP, -1);
    s.manager->Play(A::NONE, 0);  // no channel: nothing
    s.manager->SetAudioPaused(true);
    s.manager->PlayOneShot(A::SUCCESS);  // ignored while paused
    s.manager->SetAudioPaused(false);
    s.manager->Stop(A::GRINDINGLOOP);
    // Two plays give a stop and a start each, and the final Stop gives the fifth entry. Pausing
    // and unpausing report nothing themselves.
    EXPECT_EQ(heard,
              (std::vector<std::string>{"stop 4", "start 4", "stop 1", "start 1", "stop 1"}));
}
