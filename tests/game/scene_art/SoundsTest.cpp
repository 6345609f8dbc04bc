// The synthesised cues: one per AudioList value, sensible lengths and levels, no clipping, a
// grinding loop that joins itself without a click and whose pitch follows the grinder's speed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "game/scene/art/Art.h"
#include "game/scene/art/ArtFacts.h"
#include "game/scene/art/AssetNames.h"
#include "game/scene/art/Sounds.h"

namespace {

using art::kSampleRate;

float PeakDbfs(const eng::AudioClip& c) {
    int peak = 0;
    for (int16_t s : c.samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return 20.0f * std::log10(static_cast<float>(std::max(peak, 1)) / 32767.0f);
}

// The frequency with the most energy between lo and hi Hz: a scan of DFT bins (one per
// step, Goertzel) over the clip averaged down by 8, which keeps everything below 2 kHz.
float LoudestHz(const eng::AudioClip& c, float lo, float hi, float step) {
    std::vector<float> low;
    for (size_t i = 0; i + 8 <= c.samples.size(); i += 8) {
        float sum = 0;
        for (size_t k = 0; k < 8; ++k)
            sum += static_cast<float>(c.samples[i + k]);
        low.push_back(sum / 8.0f);
    }
    const float rate = static_cast<float>(kSampleRate) / 8.0f;
    float best = 0, bestHz = 0;
    for (float hz = lo; hz <= hi; hz += step) {
        float w = 2.0f * eng::kPi * hz / rate;
        float k = 2.0f * std::cos(w), s1 = 0, s2 = 0;
        for (float v : low) {
            float s0 = v + k * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        float power = s1 * s1 + s2 * s2 - k * s1 * s2;
        if (power > best) {
            best = power;
            bestHz = hz;
        }
    }
    return bestHz;
}

// How sharply a clip bends where it wraps round, against the sharpest bend anywhere else
// (second differences of the clip played twice in a row). Above 1, the seam clicks.
float SeamBend(const std::vector<int16_t>& s) {
    const size_t n = s.size();
    auto at = [&](size_t i) { return static_cast<float>(s[i % n]); };
    float atSeam = 0, elsewhere = 0;
    for (size_t i = 1; i < 2 * n - 1; ++i) {
        float bend = std::fabs(at(i + 1) - 2 * at(i) + at(i - 1));
        bool near = i + 4 >= n && i <= n + 4;
        float& slot = near ? atSeam : elsewhere;
        slot = std::max(slot, bend);
    }
    return elsewhere > 0 ? atSeam / elsewhere : 0.0f;
}

// The step across the seam against the clip's ordinary large steps (99.9th percentile).
float SeamStep(const std::vector<int16_t>& s) {
    std::vector<int> steps;
    for (size_t i = 1; i < s.size(); ++i)
        steps.push_back(std::abs(static_cast<int>(s[i]) - static_cast<int>(s[i - 1])));
    std::sort(steps.begin(), steps.end());
    float usual = static_cast<float>(steps[steps.size() * 999 / 1000]);
    return std::fabs(static_cast<float>(s.front()) - static_cast<float>(s.back())) / usual;
}

struct CueCase {
    AudioList cue;
    float minSeconds, maxSeconds;
    bool loops;
};

const CueCase kCues[] = {
    {AudioList::GRINDINGSTART, 0.6f, 2.0f, false},  {AudioList::GRINDINGLOOP, 1.0f, 4.0f, true},
    {AudioList::GRINDINGEND, 0.6f, 3.0f, false},    {AudioList::BUTTONCLICK, 0.02f, 0.2f, false},
    {AudioList::ACCIDENT, 0.8f, 3.0f, false},       {AudioList::SUCCESS, 0.5f, 2.0f, false},
    {AudioList::CAMERAMOVEMENT, 0.4f, 1.5f, false}, {AudioList::ITEMSELECTED, 0.1f, 1.0f, false},
    {AudioList::CAROUSELSPIN, 0.15f, 1.0f, false},
};

}  // namespace

TEST(Sounds, EveryCueIsRegisteredInListOrderWithSensibleLengthAndLevel) {
    eng::AssetRegistry registry;
    art::RegisterSounds(registry, art::ArtFacts::Defaults());
    ASSERT_EQ(std::size(kCues), static_cast<size_t>(AudioList::NONE));
    for (size_t i = 0; i < std::size(kCues); ++i) {
        const CueCase& c = kCues[i];
        ASSERT_EQ(static_cast<size_t>(c.cue), i);
        std::string name = art::CueClipName(c.cue);
        SCOPED_TRACE(name);
        auto clip = registry.FindAudioClip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_GE(clip->Length(), c.minSeconds);
        EXPECT_LE(clip->Length(), c.maxSeconds);
        // Loud enough to hear, never at full scale.
        float peak = PeakDbfs(*clip);
        EXPECT_GT(peak, -7.0f);
        EXPECT_LT(peak, -2.0f);
        // One-shots start and end in silence, so they never click in or out.
        if (!c.loops) {
            EXPECT_LT(std::abs(clip->samples.front()), 200);
            EXPECT_LT(std::abs(clip->samples.back()), 200);
        }
    }
    EXPECT_TRUE(art::CueClipName(AudioList::NONE).empty());
}

TEST(Sounds, GrindingLoopsJoinThemselvesWithoutAClick) {
    for (int32_t rpm : art::ArtFacts::Defaults().grinderSpeeds) {
        SCOPED_TRACE(rpm);
        auto clip = art::GrindingLoopClip(rpm);
        EXPECT_EQ(clip->name, art::GrindingLoopClipName(rpm));
        EXPECT_NEAR(clip->Length(), art::kGrindingLoopSeconds, 1e-3f);
        EXPECT_GT(PeakDbfs(*clip), -7.0f);
        EXPECT_LT(PeakDbfs(*clip), -2.0f);
        // Whine and hiss: no jump where it wraps.
        EXPECT_LE(SeamStep(clip->samples), 1.0f);
        // The whine alone, where a seam would show plainly: it bends no harder there than
        // anywhere else, while the same loop a few samples short does.
        auto motor = art::GrindingLoopClip(rpm, 1, 0.0f);
        EXPECT_LE(SeamBend(motor->samples), 1.0f);
        std::vector<int16_t> cut(motor->samples.begin(), motor->samples.end() - 37);
        EXPECT_GT(SeamBend(cut), 2.0f);
    }
}

TEST(Sounds, TheGrindingLoopsPitchFollowsTheGrinderSpeed) {
    float previous = 0;
    for (int32_t rpm : art::ArtFacts::Defaults().grinderSpeeds) {
        SCOPED_TRACE(rpm);
        auto clip = art::GrindingLoopClip(rpm);
        float whine = art::MotorWhineHz(rpm);
        // The clip lasts 2 s, so its tones sit on half-hertz bins.
        float found = LoudestHz(*clip, 60.0f, 1000.0f, 0.5f);
        EXPECT_NEAR(found, whine, whine * 0.03f + 1.0f);
        EXPECT_GT(found, previous);
        previous = found;
    }
}

TEST(Sounds, TheSameSeedGivesTheSameSamples) {
    auto a = art::SynthesizeCue(AudioList::ACCIDENT, 11500, 4);
    auto b = art::SynthesizeCue(AudioList::ACCIDENT, 11500, 4);
    auto c = art::SynthesizeCue(AudioList::ACCIDENT, 11500, 5);
    EXPECT_EQ(a->samples, b->samples);
    EXPECT_NE(a->samples, c->samples);
}

TEST(Sounds, NoCueGivesAShortSilenceAndSaysSo) {
    eng::LogCapture log;
    auto clip = art::SynthesizeCue(AudioList::NONE);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->Length(), 0.0f);
    EXPECT_TRUE(
        std::all_of(clip->samples.begin(), clip->samples.end(), [](int16_t s) { return s == 0; }));
    EXPECT_EQ(log.Count("art::SynthesizeCue(): no sound for cue 9; a short silence instead"), 1u);
}
