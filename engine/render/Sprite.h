#pragma once
// A picture cut from a texture: its rectangle in texture pixels (origin bottom-left), a pivot
// and the pixels per world unit. Sprites are told apart by name (flags are matched to
// language names).

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

struct TextureRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct Sprite {
    std::string name;
    std::shared_ptr<const Texture> texture;
    TextureRect rect;
    Vec2 pivot{0.5f, 0.5f};  // fraction of the rectangle; (0.5, 0.5) is its centre
    float pixelsPerUnit = 100.0f;

    // World size of the sprite at scale 1.
    Vec2 Size() const;
    // The rectangle in texture coordinates (0 to 1): x, y of the bottom-left, then size.
    TextureRect UvRect() const;

    // A sprite showing the whole texture.
    static std::shared_ptr<Sprite> Make(std::string name, std::shared_ptr<const Texture> texture,
                                        float pixelsPerUnit = 100.0f);
};

}  // namespace eng
