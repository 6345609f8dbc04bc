// The nameplate; see Nameplate.h.

#include "game/scene/Nameplate.h"

#include "engine/render/SpriteRenderer.h"
#include "game/core/StaticData.h"
#include "game/scene/AssetNames.h"
#include "game/scene/SceneParts.h"

namespace scene {

// Sets the plate at once instead of waiting for the first regular update.
void NameplateSpeed::Start() {
    Update();
}

void NameplateSpeed::Update() {
    StaticData* d = StaticData::data.Get();
    if (!d || !d->selectedGrinder) return;
    if (d->selectedGrinder->rpm != shownRpm) Show(d->selectedGrinder->rpm);
}

void NameplateSpeed::Show(int rpm) {
    // Noted before the lookups, so a missing renderer or picture is not tried again every frame.
    shownRpm = rpm;
    auto* r = GetComponent<eng::SpriteRenderer>();
    if (!r) return;
    r->sprite = SpriteNamed(names::Nameplate(rpm), "NameplateSpeed::Show()");
    eng::Vec2 size = r->sprite ? r->sprite->Size() : eng::Vec2{};
    // A picture 3.5 units wide at width 0.07 gets scale 0.02; zero width keeps the old scale.
    if (size.x > 0) transform().localScale = eng::Vec3::One() * (width / size.x);
}

}  // namespace scene
