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
    void OnEnabled() override {
        Renderer::OnEnabled();
        LiveList<SpriteRenderer>::Add(this);
    }
    void OnDisabled() override {
        Renderer::OnDisabled();
        LiveList<SpriteRenderer>::Remove(this);
    }
    void OnDestroyed() override {
        Renderer::OnDestroyed();
        LiveList<SpriteRenderer>::Remove(this);
    }
};

}  // namespace eng
