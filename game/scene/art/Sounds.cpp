// Sound synthesis: oscillators, filtered noise, envelopes; one function per cue. Work is done
// in floats, then each cue is scaled to its peak level and rounded to 16 bits.

#include "game/scene/art/Sounds.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "game/scene/art/AssetNames.h"

namespace art {

namespace {

// Each cue is built by adding decaying sines, filtered noise and motor partials into a mono float
// buffer, which Finish then scales to a set peak and turns into a clip. SynthesizeCue picks the
// function for a cue, while GrindingLoopClip goes straight to Loop with its own hiss level and
// name. Because Finish normalises, the amplitudes inside a cue only set the balance of its parts,
// not its loudness. Noise and filters are local to a call, so nothing carries over between clips
// and a given seed repeats its samples. Edges has to run before Finish; Loop leaves it out, since
// fades would leave a dip at the seam.
constexpr float kRate = static_cast<float>(kSampleRate);
constexpr float kTwoPi = 2.0f * eng::kPi;
constexpr float kLoud = 0.708f;  // -3 dBFS
constexpr float kQuiet = 0.56f;  // -5 dBFS, for the interface cues

using Buffer = std::vector<float>;

// Rounds to the nearest sample, so 0.006 s is 264.6 and gives 265. A negative time would wrap to a
// huge count, so callers must pass zero or more.
size_t Samples(float seconds) {
    return static_cast<size_t>(std::lround(seconds * kRate));
}

// A xorshift generator. Zero maps to itself and would give a constant -1 for ever, so the
// constructor replaces it; from any other state the shifts never reach zero.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed * 747796405u + 2891336453u) {
        if (state == 0) state = 1;
    }
    float Next() {  // [-1, 1)
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // The top 24 bits fit a float exactly. Dividing by 2^23 gives 0 up to just under 2, so the
        // result stops one step short of 1.
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
    float Unit() { return (Next() + 1.0f) * 0.5f; }
};

// RBJ band-pass (constant peak gain) with a settable centre.
struct BandPass {
    // The b1 coefficient of this filter is zero and is left out; x1 is kept only to become x2 on
    // the next sample.
    float b0 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // Changes the coefficients but not the history, so the centre can be moved in mid-sound, as
    // Whoosh does. `q` must be above zero.
    void Set(float hz, float q) {
        // The upper limit is 19845 Hz, under the 22050 Hz half rate where the formula stops being
        // usable.
        float w = kTwoPi * std::clamp(hz, 20.0f, kRate * 0.45f) / kRate;
        float alpha = std::sin(w) / (2 * q);
        float a0 = 1 + alpha;
        b0 = alpha / a0;
        b2 = -alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    float Run(float x) {
        float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        // The older values are shifted first; in the other order x2 and y2 would take the new
        // sample and lose the previous one.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// A smoothing filter whose output moves the fraction `k` towards each input. High calls Low and so
// advances the same state: call just one of them per sample. Until LowPass sets `k`, Low stays at
// zero and High passes its input through.
struct OnePole {
    float k = 0, y = 0;
    void LowPass(float hz) { k = 1.0f - std::exp(-kTwoPi * hz / kRate); }
    float Low(float x) { return y += k * (x - y); }
    float High(float x) { return x - Low(x); }
};

float Env(float t, float attack, float decay) {
    if (t < 0) return 0;
    float a = attack > 0 ? std::min(t / attack, 1.0f) : 1.0f;
    return a * std::exp(-t / decay);
}

// A sine of exponentially decaying amplitude added into `b` from `start` seconds.
void Ping(Buffer& b, float start, float hz, float amp, float decay, float attack = 0.002f) {
    // A negative start is pulled to zero because Samples cannot take one.
    size_t i0 = Samples(std::max(start, 0.0f));
    // After seven decay times the level is exp(-7), under a thousandth, so the rest is not
    // computed. A ping that starts past the end of the buffer gives n below i0 and adds nothing.
    size_t n = std::min(b.size(), i0 + Samples(decay * 7.0f));
    float phase = 0, step = kTwoPi * hz / kRate;
    for (size_t i = i0; i < n; ++i) {
        float t = static_cast<float>(i - i0) / kRate;
        b[i] += amp * Env(t, attack, decay) * std::sin(phase);
        phase += step;
    }
}

// Fades the ends by a few milliseconds so no cue starts or stops with a click.
void Edges(Buffer& b, float fadeIn = 0.002f, float fadeOut = 0.01f) {
    // Both lengths are capped to the buffer, and a length of zero skips its loop and so the
    // division. In a very short buffer the two fades overlap and multiply.
    size_t in = std::min(b.size(), Samples(fadeIn)), out = std::min(b.size(), Samples(fadeOut));
    for (size_t i = 0; i < in; ++i)
        b[i] *= static_cast<float>(i) / static_cast<float>(in);
    // Runs backwards from the last sample, which gets a gain of exactly zero.
    for (size_t i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

// Takes two passes, one to find the largest magnitude and one to scale it to `peak`. With a peak
// of 0.708 the loudest sample becomes 23199.
std::shared_ptr<eng::AudioClip> Finish(std::string name, Buffer b, float peak) {
    float m = 0;
    for (float v : b)
        m = std::max(m, std::fabs(v));
    // A practically silent buffer gets zero gain, which avoids dividing by zero or blowing
    // rounding noise up to full level.
    float gain = m > 1e-9f ? peak / m : 0.0f;
    std::vector<int16_t> s(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        s[i] = static_cast<int16_t>(std::lround(std::clamp(b[i] * gain, -1.0f, 1.0f) * 32767.0f));
    return eng::AudioClip::Make(std::move(name), std::move(s), kSampleRate, 1);
}

// ---------------------------------------------------------------------------------------------
// The grinder

// Motor partials relative to the fundamental, and their weights.
constexpr float kPartials[][2] = {{1.0f, 0.5f},  {2.0f, 0.26f}, {3.0f, 0.12f},
                                  {4.1f, 0.09f}, {5.0f, 0.05f}, {7.0f, 0.03f}};

// The motor at a frequency that changes over time (start, end): phase-continuous partials.
void Motor(Buffer& b, const std::vector<float>& hz, const std::vector<float>& amp) {
    // Each partial adds up its own phase, so a change of frequency bends the tone without a jump.
    // `hz` and `amp` need an entry for each sample of `b`.
    float phase[std::size(kPartials)] = {};
    for (size_t i = 0; i < b.size(); ++i) {
        float v = 0;
        for (size_t k = 0; k < std::size(kPartials); ++k) {
            phase[k] += kTwoPi * hz[i] * kPartials[k][0] / kRate;
            // One subtraction is enough while a step stays under a full turn. At 11500 rpm the
            // highest partial is about 4293 Hz, far below the 44100 Hz that would need. Small
            // phases also keep the float sine accurate.
            if (phase[k] > kTwoPi) phase[k] -= kTwoPi;
            v += kPartials[k][1] * std::sin(phase[k]);
        }
        b[i] += v * amp[i];
    }
}

// Grinding hiss: noise banded high (the disc on steel) and a little grit below it.
void Hiss(Buffer& b, Noise& noise, float centre, const std::vector<float>& amp) {
    // Adds into `b`, so it can be laid over a motor already there. `amp` needs an entry for each
    // sample.
    BandPass high, grit;
    high.Set(centre, 0.9f);
    grit.Set(centre * 0.45f, 1.6f);
    OnePole slow;
    slow.LowPass(9.0f);
    for (size_t i = 0; i < b.size(); ++i) {
        float n = noise.Next();
        // Heavily smoothed noise makes the level wander slowly, never under 0.75. The two bands
        // and this flutter draw separate samples, so changing the number or order of draws changes
        // the whole hiss.
        float flutter = 0.75f + 0.5f * std::fabs(slow.Low(noise.Next() * 3.0f));
        b[i] += amp[i] * flutter * (0.9f * high.Run(n) + 0.35f * grit.Run(noise.Next()));
    }
}

// At 11500 rpm this gives 2600 + 1380 = 3980 Hz.
float HissCentre(int32_t rpm) {
    return 2600.0f + 0.12f * static_cast<float>(rpm);
}

std::shared_ptr<eng::AudioClip> Loop(int32_t rpm, uint32_t seed, float hissLevel,
                                     std::string name) {
    const size_t n = Samples(kGrindingLoopSeconds), fade = Samples(0.25f);
    const float f0 = MotorWhineHz(rpm);
    Buffer tone(n, 0.0f);
    // Every partial and the wobble complete whole cycles in the loop, so the tone joins itself.
    const float cycle = 1.0f / kGrindingLoopSeconds;
    // The loop lasts 2 s, so whole cycles come in steps of 0.5 Hz: 613.33 Hz becomes 613.5. The
    // lower limit keeps a partial from rounding to 0 Hz.
    auto whole = [&](float hz) { return std::max(cycle, std::round(hz / cycle) * cycle); };
    const float wobble = whole(7.0f);
    for (const auto& p : kPartials) {
        float hz = whole(f0 * p[0]);
        for (size_t i = 0; i < n; ++i) {
            float t = static_cast<float>(i) / kRate;
            tone[i] += p[1] * std::sin(kTwoPi * hz * t);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        tone[i] *= 1.0f + 0.07f * std::sin(kTwoPi * wobble * t);
    }
    // The hiss is noise, so it is made longer and its tail cross-faded over its head.
    Buffer hiss(n + fade, 0.0f);
    Noise noise(seed * 31u + 7u);
    Hiss(hiss, noise, HissCentre(rpm), std::vector<float>(hiss.size(), 1.0f));
    Buffer out(n);
    for (size_t i = 0; i < n; ++i) {
        // The output starts at hiss[fade], and its last quarter second blends into hiss[0] to
        // hiss[fade - 1]. The final sample is thus followed by its natural successor when the loop
        // restarts.
        float h = hiss[i + fade];
        if (i >= n - fade) {
            float w = static_cast<float>(i - (n - fade)) / static_cast<float>(fade);
            // Cosine and sine weights keep the summed power constant, as the two stretches of
            // noise are unrelated; straight-line weights would sag in the middle.
            h = hiss[i + fade] * std::cos(w * eng::kPi * 0.5f) +
                hiss[i + fade - n] * std::sin(w * eng::kPi * 0.5f);
        }
        out[i] = 0.55f * tone[i] + 0.32f * hissLevel * h;
    }
    return Finish(std::move(name), std::move(out), kLoud);
}

// The pitch climbs from 35 Hz towards the running pitch and covers about 98% of the way in 1.1 s:
// roughly 602 of 613 Hz at 11500 rpm.
std::shared_ptr<eng::AudioClip> Start(int32_t rpm, uint32_t seed) {
    const size_t n = Samples(1.1f);
    const float f0 = MotorWhineHz(rpm);
    std::vector<float> hz(n), amp(n), hissAmp(n);
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float up = 1.0f - std::exp(-t / 0.28f);
        hz[i] = 35.0f + (f0 - 35.0f) * up;
        amp[i] = std::min(t / 0.04f, 1.0f) * (0.55f + 0.45f * up);
        hissAmp[i] = 0.15f * up * up;  // the disc only just touching
    }
    Buffer b(n, 0.0f);
    Motor(b, hz, amp);
    // Scales the motor alone, so this must come before the hiss and the switch click are added.
    for (float& v : b)
        v *= 0.55f;
    Noise noise(seed * 13u + 3u);
    Hiss(b, noise, HissCentre(rpm), hissAmp);
    Ping(b, 0.0f, 2400.0f, 0.3f, 0.006f, 0.0005f);  // the switch
    Edges(b, 0.001f, 0.004f);
    return Finish(CueClipName(AudioList::GRINDINGSTART), std::move(b), kLoud);
}

// The reverse of Start: pitch sinks towards 20 Hz while level and hiss die away, the hiss far
// faster. About 5% of the motor's level is left at 1.6 s, which the 0.2 s fade takes to zero.
std::shared_ptr<eng::AudioClip> End(int32_t rpm, uint32_t seed) {
    const size_t n = Samples(1.6f);
    const float f0 = MotorWhineHz(rpm);
    std::vector<float> hz(n), amp(n), hissAmp(n);
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        hz[i] = 20.0f + (f0 - 20.0f) * std::exp(-t / 0.5f);
        amp[i] = std::exp(-t / 0.55f);
        hissAmp[i] = 0.32f * std::exp(-t / 0.07f);
    }
    Buffer b(n, 0.0f);
    Motor(b, hz, amp);
    for (float& v : b)
        v *= 0.55f;
    Noise noise(seed * 17u + 5u);
    Hiss(b, noise, HissCentre(rpm), hissAmp);
    Edges(b, 0.003f, 0.2f);
    return Finish(CueClipName(AudioList::GRINDINGEND), std::move(b), kLoud);
}

// ---------------------------------------------------------------------------------------------
// The other cues

std::shared_ptr<eng::AudioClip> Click(uint32_t seed) {
    Buffer b(Samples(0.06f), 0.0f);
    Noise noise(seed * 19u + 11u);
    OnePole hp;
    hp.LowPass(2500.0f);
    for (size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        // High subtracts the smoothed signal, leaving the part of the noise above roughly 2500 Hz.
        b[i] += 0.6f * hp.High(noise.Next()) * Env(t, 0.0003f, 0.004f);
    }
    Ping(b, 0.0f, 1850.0f, 0.8f, 0.009f, 0.0004f);
    Ping(b, 0.0f, 3900.0f, 0.25f, 0.004f, 0.0004f);
    Edges(b, 0.0003f, 0.01f);
    return Finish(CueClipName(AudioList::BUTTONCLICK), std::move(b), kQuiet);
}

std::shared_ptr<eng::AudioClip> Accident(uint32_t seed) {
    const size_t n = Samples(1.8f);
    Buffer b(n, 0.0f);
    Noise noise(seed * 23u + 13u);
    // The bang: a falling thump, a burst of low noise and a sharp crack.
    float phase = 0;
    OnePole lp;
    lp.LowPass(1400.0f);
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) / kRate;
        float hz = 42.0f + 70.0f * std::exp(-t / 0.05f);
        // The thump falls from 112 to 42 Hz, so its phase is summed step by step; computing it
        // from t times the current pitch would distort the sweep.
        phase += kTwoPi * hz / kRate;
        b[i] += 1.0f * Env(t, 0.001f, 0.22f) * std::sin(phase);
        b[i] += 0.9f * lp.Low(noise.Next()) * Env(t, 0.0005f, 0.12f);
        b[i] += 0.5f * noise.Next() * Env(t, 0.0002f, 0.012f);
    }
    // The shatter: shards ringing and hitting the floor, thick at first and thinning out.
    for (int k = 0; k < 46; ++k) {
        // Squaring `u` crowds the shards towards the start: the half with u under 0.5 begin within
        // 0.33 s, the last by 1.23 s. The same `u` makes late shards quieter.
        float u = noise.Unit();
        float start = 0.03f + 1.2f * u * u;
        float hz = 2300.0f + 5200.0f * noise.Unit();
        float amp = (0.12f + 0.22f * noise.Unit()) * (1.0f - 0.5f * u);
        float decay = 0.012f + 0.05f * noise.Unit();
        Ping(b, start, hz, amp, decay, 0.0005f);
        // The highest overtone is 7500 * 2.76 = 20700 Hz, still under half the sample rate, so it
        // does not fold back as a false lower tone.
        Ping(b, start, hz * 2.76f, amp * 0.4f, decay * 0.6f, 0.0005f);
        size_t i0 = Samples(start), len = Samples(0.006f);
        for (size_t i = i0; i < std::min(n, i0 + len); ++i)
            b[i] += amp * 0.8f * noise.Next() * (1.0f - static_cast<float>(i - i0) / len);
    }
    Edges(b, 0.0005f, 0.15f);
    return Finish(CueClipName(AudioList::ACCIDENT), std::move(b), kLoud);
}

// Uses no noise, so the seed has no effect.
std::shared_ptr<eng::AudioClip> Success(uint32_t) {
    Buffer b(Samples(1.2f), 0.0f);
    const float notes[] = {523.25f, 659.25f, 783.99f, 1046.5f};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        float start = 0.11f * static_cast<float>(i);
        float amp = i == 3 ? 0.6f : 0.45f;
        float decay = i == 3 ? 0.45f : 0.3f;
        Ping(b, start, notes[i], amp, decay, 0.004f);
        Ping(b, start, notes[i] * 2.0f, amp * 0.28f, decay * 0.6f, 0.004f);
        Ping(b, start, notes[i] * 3.01f, amp * 0.1f, decay * 0.4f, 0.004f);
    }
    // The last note still sounds when the buffer ends, at about 15% of its level, and this fade
    // hides the cut.
    Edges(b, 0.001f, 0.08f);
    return Finish(CueClipName(AudioList::SUCCESS), std::move(b), kLoud);
}

std::shared_ptr<eng::AudioClip> Whoosh(uint32_t seed) {
    const size_t n = Samples(0.9f);
    Buffer b(n, 0.0f);
    Noise noise(seed * 29u + 17u);
    BandPass bp;
    OnePole lp;
    lp.LowPass(2400.0f);
    for (size_t i = 0; i < n; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(n);
        // The centre rises from 350 to 1650 Hz and returns. Updating it every 32 samples, about
        // 0.7 ms, spares the trigonometry on the others.
        if (i % 32 == 0) bp.Set(350.0f + 1300.0f * std::sin(eng::kPi * std::pow(u, 0.8f)), 1.1f);
        // The exponent 0.7 moves the loudest point forward to about 37% of the length, a little
        // before the pitch peaks at 42%.
        float env = std::pow(std::sin(eng::kPi * std::pow(u, 0.7f)), 2.0f);
        b[i] = env * lp.Low(bp.Run(noise.Next()));
    }
    Edges(b, 0.005f, 0.05f);
    return Finish(CueClipName(AudioList::CAMERAMOVEMENT), std::move(b), kQuiet);
}

// Two notes a fifth apart, the second 75 ms later, each with a quiet third harmonic. The seed has
// no effect.
std::shared_ptr<eng::AudioClip> Selected(uint32_t) {
    Buffer b(Samples(0.35f), 0.0f);
    Ping(b, 0.0f, 880.0f, 0.6f, 0.05f, 0.002f);
    Ping(b, 0.0f, 2640.0f, 0.12f, 0.03f, 0.002f);
    Ping(b, 0.075f, 1318.5f, 0.7f, 0.08f, 0.002f);
    Ping(b, 0.075f, 3955.5f, 0.12f, 0.04f, 0.002f);
    Edges(b, 0.001f, 0.03f);
    return Finish(CueClipName(AudioList::ITEMSELECTED), std::move(b), kQuiet);
}

std::shared_ptr<eng::AudioClip> Ratchet(uint32_t seed) {
    const float length = 0.5f;
    Buffer b(Samples(length), 0.0f);
    Noise noise(seed * 37u + 19u);
    const int ticks = 7;
    for (int k = 0; k < ticks; ++k) {
        // The ring slows into its slot: ticks further and further apart.
        float u = static_cast<float>(k) / static_cast<float>(ticks);
        float start = 0.42f * (1.0f - std::pow(1.0f - u, 1.7f));
        float amp = 0.75f + 0.25f * noise.Unit();
        Ping(b, start, 1150.0f + 120.0f * noise.Unit(), 0.5f * amp, 0.006f, 0.0003f);
        // A new filter for each tick, so no ringing is carried over from the one before.
        BandPass bp;
        bp.Set(3300.0f, 2.0f);
        size_t i0 = Samples(start), len = Samples(0.008f);
        for (size_t i = i0; i < std::min(b.size(), i0 + len); ++i) {
            float t = static_cast<float>(i - i0) / kRate;
            b[i] += 1.4f * amp * bp.Run(noise.Next()) * Env(t, 0.0002f, 0.0022f);
        }
    }
    Edges(b, 0.0003f, 0.02f);
    return Finish(CueClipName(AudioList::CAROUSELSPIN), std::move(b), kQuiet);
}

}  // namespace

// At 11500 rpm: 191.67 turns a second times 3.2 is about 613 Hz. Negative speeds count as zero.
float MotorWhineHz(int32_t rpm) {
    return std::max(static_cast<float>(rpm), 0.0f) / 60.0f * 3.2f;
}

std::shared_ptr<eng::AudioClip> GrindingLoopClip(int32_t rpm, uint32_t seed, float hiss) {
    return Loop(rpm, seed, std::clamp(hiss, 0.0f, 1.0f), GrindingLoopClipName(rpm));
}

std::shared_ptr<eng::AudioClip> SynthesizeCue(AudioList cue, int32_t rpm, uint32_t seed) {
    switch (cue) {
        case AudioList::GRINDINGSTART:
            return Start(rpm, seed);
        case AudioList::GRINDINGLOOP:
            // Full hiss under the cue's own name, where GrindingLoopClip names its clip by speed.
            return Loop(rpm, seed, 1.0f, CueClipName(cue));
        case AudioList::GRINDINGEND:
            return End(rpm, seed);
        case AudioList::BUTTONCLICK:
            return Click(seed);
        case AudioList::ACCIDENT:
            return Accident(seed);
        case AudioList::SUCCESS:
            return Success(seed);
        case AudioList::CAMERAMOVEMENT:
            return Whoosh(seed);
        case AudioList::ITEMSELECTED:
            return Selected(seed);
        case AudioList::CAROUSELSPIN:
            return Ratchet(seed);
        case AudioList::NONE:
            break;
    }
    // Reached by NONE and by a value that matches no case, since the switch has no default.
    GS_LOG_HERE("no sound for cue " + std::to_string(static_cast<int32_t>(cue)) +
                "; a short silence instead");
    return eng::AudioClip::Silence("Sound/None", 0.05f, kSampleRate);
}

}  // namespace art
