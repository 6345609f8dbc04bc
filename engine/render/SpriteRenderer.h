#pragma once

#include <memory>

#include "engine/core/LiveList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace eng {

// Draws a sprite in the object's xy plane, tinted by `color`. The live ones are listed on their
// own (LiveList<SpriteRenderer>).
class SpriteRenderer : public Renderer {
  public:
    std::shared_ptr<const Sprite> sprite;
    Rgba color = Rgba::White();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;  // higher draws later, over lower

    SpriteRenderer() { sharedMaterial = Material::DefaultSprite(); }

  protected:
    void OnEnable() override {
        Renderer::OnEnable();
        LiveList<SpriteRenderer>::Add(this);
    }
    void OnDisable() override {
        Renderer::OnDisable();
        LiveList<SpriteRenderer>::Remove(this);
    }
    void OnDestroy() override {
        Renderer::OnDestroy();
        LiveList<SpriteRenderer>::Remove(this);
    }
};

}  // namespace eng
