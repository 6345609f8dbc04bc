// The nameplate and the grinding loop follow the chosen speed; see SpeedFollowers.h.

#include "game/scene/SpeedFollowers.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/StaticData.h"
#include "game/scene/AssetNames.h"
#include "game/scene/SceneParts.h"

namespace scene {

namespace {
// The chosen grinder's speed, or -1 before there is one.
int ChosenRpm() {
    StaticData* d = StaticData::data.Get();
    return d && d->selectedGrinder ? d->selectedGrinder->rpm : -1;
}
}  // namespace

void NameplateSpeed::Start() {
    Update();
}

void NameplateSpeed::Update() {
    const int rpm = ChosenRpm();
    if (rpm >= 0 && rpm != shownRpm) Show(rpm);
}

void NameplateSpeed::Show(int rpm) {
    shownRpm = rpm;
    auto* r = GetComponent<eng::SpriteRenderer>();
    if (!r) return;
    r->sprite = SpriteNamed(names::Nameplate(rpm), "NameplateSpeed::Show()");
    eng::Vec2 size = r->sprite ? r->sprite->Size() : eng::Vec2{};
    if (size.x > 0) transform().localScale = eng::Vec3::One() * (width / size.x);
}

void LoopSpeed::Start() {
    if (auto* source = GetComponent<eng::AudioSource>()) base = source->clip;
    Update();
}

void LoopSpeed::Update() {
    const int rpm = ChosenRpm();
    if (rpm < 0 || rpm == shownRpm) return;
    shownRpm = rpm;
    auto* source = GetComponent<eng::AudioSource>();
    if (!source) return;
    auto clip = eng::AssetRegistry::Current().FindAudioClip(names::GrindingLoopAt(rpm));
    // A sound still playing keeps its clip; the next start takes the new one.
    source->clip = clip ? clip : base;
}

}  // namespace scene
