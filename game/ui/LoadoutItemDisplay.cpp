#include "game/ui/LoadoutItemDisplay.h"

#include "engine/core/SceneObject.h"

void LoadoutItemDisplay::SetData(const std::any& data) {
    if (const auto* ref = std::any_cast<ItemRef>(&data))
        info = *ref;
    else if (auto* const* item = std::any_cast<LoadoutItemInfo*>(&data); item && *item)
        info = ItemRef(*item);
    else
        info = nullptr;
    if (eng::SpriteRenderer* r = image.Get(); r && info) r->sprite = info->image;
}

void LoadoutItemDisplay::OnStarted() {
    if (eng::Transform* parent = transform().Parent())
        group = parent->sceneObject().Get<CarouselLayoutGroup>();
}

void LoadoutItemDisplay::Step() {
    eng::SpriteRenderer* r = image.Get();
    CarouselLayoutGroup* ring = group.Get();
    eng::Transform* parent = transform().Parent();
    if (!r || !ring || !parent) return;  // not on a ring: nothing to fade by
    fadedColor = r->color;
    const float d = eng::Vec3::Distance(parent->Position(), transform().Position());
    // A ring without size has every item in front; anything off the front slot is faintest.
    const float t = ring->radius > 0 ? 1 - 0.5f * d / ring->radius : (d > 0 ? 0.0f : 1.0f);
    const float alpha = minAlpha + (1 - minAlpha) * eng::Clamp01(t);
    r->color = {fadedColor.r, fadedColor.g, fadedColor.b, alpha};
}
