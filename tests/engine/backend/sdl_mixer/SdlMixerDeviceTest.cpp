/*
 * Checks that sources in one world play, stop and loop independently while sharing one SDL mixer
 * device. The test selects the dummy driver before opening the device, then provides the device to
 * the world's engine before the sources play. From there the sources do the work, and the device
 * itself is asked only for its count of cached clips.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/backend/sdl_mixer/SdlMixerDevice.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "support/TestWorld.h"
#include "support/WebSkip.h"

using namespace eng;

namespace {
// A quiet sine, with a peak of 8000 out of 32767. Five seconds make 110250 mono samples.
std::shared_ptr<AudioClip> Tone(const char* name, float seconds) {
    std::vector<int16_t> s(static_cast<size_t>(22050 * seconds));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(8000 * std::sin(static_cast<float>(i) * 0.05f));
    return AudioClip::Make(name, std::move(s), 22050, 1);
}
}  // namespace

// Real mixer, no sound card: SDL's dummy driver consumes the output in real time.
TEST(SdlMixerDevice, PlaysStopsAndLoopsOnItsOwnChannelPerSource) {
    GS_SKIP_ON_WEB("SDL's dummy audio driver plays from a thread of its own");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::shared_ptr<SdlMixerDevice> device = SdlMixerDevice::Open();
    ASSERT_TRUE(device) << "the mixer should open on the dummy driver";
    // The first device is still held by the shared pointer above, so the second Open must return
    // null.
    EXPECT_FALSE(SdlMixerDevice::Open()) << "one device at a time";

    test::TestWorld world;
    world.engine().Provide<AudioDevice>(device);
    auto clip = Tone("tone", 5.0f);  // long enough to be playing whatever the machine's pace
    auto* a = world.Create("A")->Add<AudioSource>();
    auto* b = world.Create("B")->Add<AudioSource>();
    a->clip = b->clip = clip;
    a->Play();
    b->loop = true;
    b->Play();
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    EXPECT_EQ(device->CachedClipCount(), 1u);  // one chunk for both
    a->Stop();
    // Stopping one source must leave the other playing, even though both use the same cached
    // chunk.
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(b->IsPlaying());
    a->Play();
    EXPECT_TRUE(a->IsPlaying());

    LogCapture log;
    a->clip = AudioClip::Silence("empty", 0);
    a->Play();
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(log.Contains("SdlMixerDevice::ChunkFor(): clip 'empty' has no playable samples"));

    // Destroyed while its loop is still playing, so the world has to take down a sounding source
    // during the step.
    world.scene().Destroy(&b->sceneObject());
    world.Step();
}
