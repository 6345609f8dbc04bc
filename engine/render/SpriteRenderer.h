#pragma once

#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace eng {

// Draws a sprite in the object's xy plane, tinted by `color`.
class SpriteRenderer : public Renderer {
  public:
    std::shared_ptr<const Sprite> sprite;
    Rgba color = Rgba::White();
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;  // higher draws later, over lower

    SpriteRenderer() { sharedMaterial = Material::DefaultSprite(); }
};

}  // namespace eng
