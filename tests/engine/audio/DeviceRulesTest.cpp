// What every audio device shares, whatever library plays the sound: channel ids given again
// last closed first, a source's volume kept within what a device can sound, and a clip as a
// WAV image for libraries that load sounds from memory.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ChannelIds.h"
#include "engine/audio/WavImage.h"

namespace {

using eng::ChannelIds;

// Next() only previews: it names the id the following Open() will give and opens nothing. Count()
// is how many ids have been made so far, while OpenCount() is how many are open now, so after two
// closes they differ as 3 and 1.
TEST(ChannelIds, AClosedIdIsGivenAgainBeforeANewOneLastClosedFirst) {
    ChannelIds ids;
    EXPECT_EQ(ids.Next(), 0);
    EXPECT_EQ(ids.Open(), 0);
    EXPECT_EQ(ids.Open(), 1);
    EXPECT_EQ(ids.Open(), 2);
    EXPECT_EQ(ids.Count(), 3);
    // Id 0 is closed first and 2 second, so they come back as 2, then 0, and only then is 3 next.
    EXPECT_TRUE(ids.Close(0));
    EXPECT_TRUE(ids.Close(2));
    EXPECT_EQ(ids.OpenCount(), 1u);
    EXPECT_FALSE(ids.IsOpen(2));
    EXPECT_EQ(ids.Next(), 2);
    EXPECT_EQ(ids.Open(), 2);
    EXPECT_EQ(ids.Open(), 0);
    EXPECT_EQ(ids.Next(), 3) << "none closed: a new one";
    EXPECT_EQ(ids.Count(), 3);
    EXPECT_EQ(ids.OpenCount(), 3u);
}

TEST(ChannelIds, ClosingWhatIsNotOpenChangesNothing) {
    ChannelIds ids;
    ids.Open();
    // Below the range, the first id not made yet, and one far beyond it.
    for (int id : {-1, 1, 7}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(ids.IsOpen(id));
        EXPECT_FALSE(ids.Close(id));
    }
    EXPECT_TRUE(ids.Close(0));
    EXPECT_FALSE(ids.Close(0)) << "twice";
    EXPECT_EQ(ids.Open(), 0);
    // Had the second Close(0) put the id on the free list again, Next() would still say 0 here and
    // two sounds would share a channel.
    EXPECT_EQ(ids.Next(), 1) << "a double close gives the id out once";
}

TEST(AudioDevice, PlaysAVolumeWithinWhatItCanSound) {
    struct Case {
        float volume, want;
    };
    // NaN fails every ordered comparison, so a plain clamp can let it through; the rule wants
    // silence for it. Infinities end at the nearer limit.
    const Case cases[] = {
        {0.25f, 0.25f},
        {0, 0},
        {1, 1},
        {-0.5f, 0},
        {3, 1},
        {std::numeric_limits<float>::infinity(), 1},
        {-std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume);
        EXPECT_EQ(eng::AudioDevice::PlayedVolume(c.volume), c.want);
    }
}

// Builds the number from its bytes, lowest first, so the result does not depend on the machine's
// byte order. Each byte is widened before the shift, because a byte of 128 or more shifted by 24
// would not fit a signed int.
uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t Read16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}
// The length is given because a WAV tag is four bytes with no terminating zero.
std::string Tag(const std::vector<uint8_t>& b, size_t at) {
    return std::string(reinterpret_cast<const char*>(b.data() + at), 4);
}

TEST(WavImage, IsA16BitPcmFileOfTheClipsSamples) {
    // Six samples on two channels are three frames, or 12 bytes of data. 0x1234 has two different
    // bytes, so a swapped order would show, and the two extremes would show any scaling or
    // clipping.
    auto clip = eng::AudioClip::Make("stereo", {1, -1, 0x1234, -32768, 32767, 0}, 22050, 2);
    const std::vector<uint8_t> wav = eng::WavImage(*clip);
    ASSERT_EQ(wav.size(), 44u + 12u);
    EXPECT_EQ(Tag(wav, 0), "RIFF");
    // The RIFF size leaves out its own tag and size field: 56 bytes in all, less 8, is 48.
    EXPECT_EQ(Read32(wav, 4), 36u + 12u);
    EXPECT_EQ(Tag(wav, 8), "WAVE");
    EXPECT_EQ(Tag(wav, 12), "fmt ");
    EXPECT_EQ(Read32(wav, 16), 16u);
    EXPECT_EQ(Read16(wav, 20), 1u);  // PCM
    EXPECT_EQ(Read16(wav, 22), 2u);
    EXPECT_EQ(Read32(wav, 24), 22050u);
    EXPECT_EQ(Read32(wav, 28), 22050u * 4u);  // bytes a second
    EXPECT_EQ(Read16(wav, 32), 4u);           // bytes a frame
    EXPECT_EQ(Read16(wav, 34), 16u);
    EXPECT_EQ(Tag(wav, 36), "data");
    EXPECT_EQ(Read32(wav, 40), 12u);
    // Sample i sits at byte 44 + 2 * i, channels interleaved as in the clip. The cast restores the
    // sign: 0xFFFF reads back as -1.
    for (size_t i = 0; i < clip->samples.size(); ++i)
        EXPECT_EQ(static_cast<int16_t>(Read16(wav, 44 + 2 * i)), clip->samples[i]) << i;
}

TEST(WavImage, AClipWithNothingToPlayHasNone) {
    struct Case {
        const char* name;
        std::vector<int16_t> samples;
        int sampleRate, channels;
    };
    // Each row breaks one condition. In the last, one sample over two channels makes no whole
    // frame.
    const Case cases[] = {
        {"no samples", {}, 44100, 1},         {"no sample rate", {1, 2}, 0, 1},
        {"no channels", {1, 2}, 44100, 0},    {"three channels", {1, 2, 3}, 44100, 3},
        {"less than a frame", {1}, 44100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = eng::AudioClip::Make(c.name, c.samples, c.sampleRate, c.channels);
        EXPECT_TRUE(eng::WavImage(*clip).empty());
    }
    // A valid clip through the same calls: one mono sample gives 44 + 2 bytes.
    EXPECT_EQ(eng::WavImage(*eng::AudioClip::Make("mono", {5}, 8000, 1)).size(), 46u);
}

}  // namespace
