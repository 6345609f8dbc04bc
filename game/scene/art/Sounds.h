#pragma once
// The game's sound cues, synthesised: 16-bit mono at 44.1 kHz, the same samples for the same
// seed on every machine. Each cue peaks a little below full scale (the grinder and the
// accident at about -3 dBFS, the interface ticks lower) and never clips.
//
//   GRINDINGSTART   the motor spinning up           GRINDINGLOOP  motor whine and grinding
//   GRINDINGEND     spinning down                                 hiss, looping seamlessly
//   BUTTONCLICK     a short click                   ACCIDENT      a bang and shattering
//   SUCCESS         a short rising chime            CAMERAMOVEMENT a soft whoosh
//   ITEMSELECTED    a bright two-note blip          CAROUSELSPIN  ratchet ticks
//
// The grinding loop's pitch follows the grinder's speed: GrindingLoopClip(rpm).

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "game/audio/AudioList.h"

namespace art {

inline constexpr int kSampleRate = 44100;
inline constexpr float kGrindingLoopSeconds = 2.0f;

// The clip of one cue (named after it, AssetNames.h); NONE or an unknown value gives a short
// silent clip and a log line. The grinder cues are made at `rpm`.
std::shared_ptr<eng::AudioClip> SynthesizeCue(AudioList cue, int32_t rpm = 11500,
                                              uint32_t seed = 1);
// The grinding loop at a grinder speed: its whine's fundamental rises with `rpm`. `hiss`
// scales the grinding noise: 0 is the motor alone, running free.
std::shared_ptr<eng::AudioClip> GrindingLoopClip(int32_t rpm, uint32_t seed = 1, float hiss = 1.0f);
// The motor whine's fundamental in Hz at a grinder speed (the armature turns faster than the
// disc, through the gears).
float MotorWhineHz(int32_t rpm);

}  // namespace art
