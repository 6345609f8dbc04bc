// The audio manager with its nine channels, one child per cue in AudioList order (the manager
// takes the channels depth first in child order, so the order here is the cue numbering).
// Clips come from the asset registry by name; the loop's clip follows the chosen speed.

#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Check.h"
#include "game/audio/AudioManager.h"
#include "game/scene/AssetNames.h"
#include "game/scene/SceneParts.h"
#include "game/scene/SpeedFollowers.h"

namespace scene {

namespace {
// Channel names and volumes, in AudioList order. The loop sits well under the accident's
// bang (GameScene test: at least 6 dB), so the bang stands out over the grinding.
struct Channel {
    const char* name;
    float volume;
};
constexpr Channel kChannels[9] = {
    {"GrindingStart", 0.9f},  {"GrindingLoop", 0.45f}, {"GrindingEnd", 0.9f},
    {"ButtonClick", 0.6f},    {"Accident", 1.0f},      {"Success", 0.8f},
    {"CameraMovement", 0.5f}, {"ItemSelected", 0.7f},  {"CarouselSpin", 0.6f},
};
}  // namespace

void BuildAudio(GameScene& s, eng::Scene& scene) {
    auto root = eng::Spawn(scene, "AudioManager");
    auto& registry = eng::AssetRegistry::Current();
    for (size_t i = 0; i < 9; ++i) {
        auto channel =
            eng::Spawn(root, kChannels[i].name).Add<eng::AudioSource>([&](eng::AudioSource& a) {
                a.clip =
                    registry.GetAudioClip(names::CueClip(static_cast<AudioList>(i)), GS_CALLER);
                a.volume = kChannels[i].volume;
            });
        // The loop's pitch follows the speed the player set.
        if (i == static_cast<size_t>(AudioList::GRINDINGLOOP)) channel.Add<LoopSpeed>();
    }
    // Added after the channels so that its creation call finds them all.
    root.Add<AudioManager>([&](AudioManager& m) { s.audio = &m; });
}

}  // namespace scene
