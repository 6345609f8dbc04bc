/*
 * Plays silent clips through AudioSource and checks when they count as playing, what reaches the
 * trace and the log, and how sources share a device. No sound hardware is involved: playing time
 * follows the world's frames, so a 2 s clip at 0.1 s per frame ends after exactly 20 steps. Most
 * tests use one prepared source; those about channels and volume provide their own null device
 * before playing, so that they can ask it what it received. The last test checks the length
 * arithmetic of clips alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Trace.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

// Collects trace lines for as long as it lives. The trace is opened and closed through static
// calls and its callback holds this object's address, so it must not be copied or moved, and two
// should not overlap.
struct TraceCapture {
    std::vector<std::string> lines;
    TraceCapture() {
        Trace::Open([this](std::string_view l) { lines.emplace_back(l); });
    }
    ~TraceCapture() { Trace::Close(); }
    size_t Count(std::string_view part) const {
        size_t n = 0;
        for (const auto& l : lines)
            n += l.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
};

// One source at Audio/Loop, the path that trace and log lines show. The constructor already steps
// once, so frame numbers in a test start from 1.
struct AudioScene {
    test::TestWorld world{{}, 0.1f};
    AudioSource* source;
    explicit AudioScene(float clipSeconds = 2.0f) {
        SceneObject* root = world.Create("Audio");
        source = world.Create("Loop", &root->transform())->Add<AudioSource>();
        source->clip = AudioClip::Silence("hum", clipSeconds);
        world.Step();
    }
};

}  // namespace

TEST(AudioSource, OnTheNullDeviceAClipPlaysForItsLengthOfGameTime) {
    struct Case {
        const char* what;
        bool loop;
        int stopAfterFrames;  // -1: never
        int checkFrame;
        bool playing;
    };
    // With 20 frames to a clip, frame 19 is the last one still playing and frame 20 the first one
    // silent.
    const Case cases[] = {
        {"once, just before its end", false, -1, 19, true},
        {"once, at its end", false, -1, 20, false},
        {"looping, long after", true, -1, 100, true},
        {"looping, stopped", true, 30, 31, false},
        {"once, stopped early", false, 5, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioScene s;  // 2 s clip, 0.1 s frames
        s.source->loop = c.loop;
        s.source->Play();
        EXPECT_TRUE(s.source->IsPlaying());
        for (int f = 1; f <= c.checkFrame; ++f) {
            s.world.Step();
            // Stopping happens after the step, so a check one frame later sees a source that stays
            // stopped. The value -1 never matches, as f starts at 1.
            if (f == c.stopAfterFrames) s.source->Stop();
        }
        EXPECT_EQ(s.source->IsPlaying(), c.playing);
    }
}

TEST(AudioSource, PlayRestartsFromTheStartAndLoopIsReadWhenPlaying) {
    AudioScene s;
    s.source->Play();
    s.world.Step(15);
    s.source->Play();  // 1.5 s in: again from the start
    // 19 frames after the restart is 1.9 s, still inside the clip. Without the restart it would
    // have ended after 5 of them.
    s.world.Step(19);
    EXPECT_TRUE(s.source->IsPlaying());
    s.world.Step();
    EXPECT_FALSE(s.source->IsPlaying());

    s.source->Play();
    // The loop flag is read once, by Play; changing it later affects only the next play.
    s.source->loop = true;  // too late for this play
    s.world.Step(20);
    EXPECT_FALSE(s.source->IsPlaying());
}

TEST(AudioSource, StartsAndStopsGoToTheTrace) {
    AudioScene s;
    // Declared after the scene and so destroyed before it: the trace is closed before the sources
    // go away.
    TraceCapture trace;
    s.source->Stop();  // nothing played: nothing to report
    EXPECT_TRUE(trace.lines.empty());
    s.source->loop = true;
    s.source->Play();
    s.world.Step(3);
    s.source->Stop();
    s.source->Stop();
    // One start and one stop: the second Stop finds nothing to end and writes no line.
    ASSERT_EQ(trace.lines.size(), 2u);
    EXPECT_NE(
        trace.lines[0].find(
            R"("kind":"audio","event":"start","source":"Audio/Loop","clip":"hum","loop":true)"),
        std::string::npos)
        << trace.lines[0];
    EXPECT_NE(
        trace.lines[1].find(R"("kind":"audio","event":"stop","source":"Audio/Loop","clip":"hum")"),
        std::string::npos)
        << trace.lines[1];
    // Frame 4 is the scene's own first step plus the three above. The comma keeps 40 or 41 from
    // matching.
    EXPECT_NE(trace.lines[1].find(R"("frame":4,)"), std::string::npos);

    // A clip that ended by itself is reported stopped when the source is stopped, so the
    // trace does not depend on the device's timing.
    s.source->loop = false;
    s.source->Play();
    // 3 s for a 2 s clip: it has run out by itself before Stop is called, yet that call still
    // writes the stop line.
    s.world.Step(30);
    s.source->Stop();
    EXPECT_EQ(trace.Count(R"("event":"stop")"), 2u);
    // Hiding a playing source silences it.
    s.source->Play();
    // Hiding acts at once, without a step, and writes a stop line just as Stop does.
    s.source->sceneObject().SetShown(false);
    EXPECT_FALSE(s.source->IsPlaying());
    EXPECT_EQ(trace.Count(R"("event":"stop")"), 3u);
}

TEST(AudioSource, RefusesToPlayHiddenOrWithoutAClip) {
    AudioScene s;
    LogCapture log;
    s.source->sceneObject().SetShown(false);
    s.source->Play();
    EXPECT_TRUE(log.Contains("AudioSource::Play(): 'Audio/Loop' is disabled or hidden"));
    s.source->sceneObject().SetShown(true);
    s.source->clip = nullptr;
    s.source->Play();
    EXPECT_TRUE(log.Contains("AudioSource::Play(): 'Audio/Loop' has no clip"));
    EXPECT_FALSE(s.source->IsPlaying());
    // An empty clip plays for no time at all.
    s.source->clip = AudioClip::Silence("nothing", 0);
    s.source->Play();
    // False straight after Play, with no frame in between: a clip of length 0 never counts as
    // playing.
    EXPECT_FALSE(s.source->IsPlaying());
}

TEST(AudioSource, SourcesHaveAChannelEachAndFindEachOtherInChildOrder) {
    test::TestWorld world;
    auto device = std::make_shared<NullAudioDevice>();
    world.engine().Provide<AudioDevice>(device);
    SceneObject* root = world.Create("Manager");
    SceneObject* a = world.Create("A", &root->transform());
    SceneObject* a1 = world.Create("A1", &a->transform());
    SceneObject* b = world.Create("B", &root->transform());
    // The sources are added in a different order from the tree's, so the expected list can only
    // come from walking the tree.
    auto* sb = b->Add<AudioSource>();
    auto* sa1 = a1->Add<AudioSource>();
    auto* sa = a->Add<AudioSource>();
    auto* sroot = root->Add<AudioSource>();
    std::vector<AudioSource*> expected{sroot, sa, sa1, sb};  // depth first, child order
    EXPECT_EQ(root->FindBelow<AudioSource>(), expected);

    for (AudioSource* s : expected) {
        s->clip = AudioClip::Silence(s->sceneObject().name, 1);
        s->Play();
    }
    EXPECT_EQ(device->OpenChannelCount(), 4u);
    // Stopping a parent's source leaves the source on its child playing; the hierarchy does not
    // pass a stop on.
    sa->Stop();
    EXPECT_FALSE(sa->IsPlaying());
    EXPECT_TRUE(sa1->IsPlaying());
    EXPECT_TRUE(sb->IsPlaying());
    world.scene().Destroy(a);
    world.Step();
    // Destroying A takes its child A1 with it, and both channels are closed after the step. The
    // root and B keep theirs.
    EXPECT_EQ(device->OpenChannelCount(), 2u);
    EXPECT_TRUE(sb->IsPlaying());
}

TEST(AudioSource, VolumeIsPassedToTheDevice) {
    test::TestWorld world;
    auto device = std::make_shared<NullAudioDevice>();
    world.engine().Provide<AudioDevice>(device);
    auto* s = world.Create("S")->Add<AudioSource>();
    s->clip = AudioClip::Silence("c", 1);
    s->volume = 0.25f;
    s->Play();
    // The first channel opened is number 0. 0.25 has an exact float form, so plain equality works.
    EXPECT_EQ(device->Volume(0), 0.25f);
}

// Length is samples / (rate * channels): 44100 / (22050 * 2) = 1 s, since stereo samples are
// counted for both channels together. A rate or channel count of 0 gives length 0 instead of a
// division by zero.
TEST(AudioClip, LengthComesFromTheSamples) {
    EXPECT_FLOAT_EQ(AudioClip::Make("a", std::vector<int16_t>(44100), 44100, 1)->Length(), 1.0f);
    EXPECT_FLOAT_EQ(AudioClip::Make("b", std::vector<int16_t>(44100), 22050, 2)->Length(), 1.0f);
    EXPECT_FLOAT_EQ(AudioClip::Make("c", std::vector<int16_t>(10), 0, 1)->Length(), 0.0f);
    EXPECT_FLOAT_EQ(AudioClip::Make("d", std::vector<int16_t>(10), 100, 0)->Length(), 0.0f);
    EXPECT_NEAR(AudioClip::Silence("e", 2.5f)->Length(), 2.5f, 1e-6f);
}
