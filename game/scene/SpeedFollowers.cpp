// The labels and the loop follow the chosen loadout; see SpeedFollowers.h.

#include "game/scene/SpeedFollowers.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioSource.h"
#include "game/core/StaticData.h"
#include "game/scene/AssetNames.h"
#include "game/scene/art/GrinderModel.h"

namespace scene {

namespace {
// The chosen grinder's speed, or -1 before there is one.
int ChosenRpm() {
    StaticData* d = StaticData::data.Get();
    return d && d->selectedGrinder ? d->selectedGrinder->rpm : -1;
}
int ChosenDisc() {
    StaticData* d = StaticData::data.Get();
    return d && d->selectedGrinderDisc ? d->selectedGrinderDisc->id : -1;
}
}  // namespace

void GrinderLabels::OnStarted() {
    Step();
}

void GrinderLabels::Step() {
    if (const int rpm = ChosenRpm(); rpm >= 0 && rpm != shownRpm) {
        shownRpm = rpm;
        art::ShowNameplateRpm(rpm);
    }
    if (const int disc = ChosenDisc(); disc >= 0 && disc != shownDisc) {
        shownDisc = disc;
        art::ShowDiscLabel(disc);
    }
}

void LoopSpeed::OnStarted() {
    if (auto* source = Get<eng::AudioSource>()) base = source->clip;
    Step();
}

void LoopSpeed::Step() {
    const int rpm = ChosenRpm();
    if (rpm < 0 || rpm == shownRpm) return;
    shownRpm = rpm;
    auto* source = Get<eng::AudioSource>();
    if (!source) return;
    auto clip = eng::AssetRegistry::Current().FindAudioClip(names::GrindingLoopAt(rpm));
    // A sound still playing keeps its clip; the next start takes the new one.
    source->clip = clip ? clip : base;
}

}  // namespace scene
