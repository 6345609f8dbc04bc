/*
 * Converts a sprite's pixel rectangle to world size and texture coordinates, and builds sprites
 * spanning a whole texture.
 */
#include "engine/render/Sprite.h"

namespace eng {

Vec2 Sprite::Size() const {
    if (!(pixelsPerUnit > 0)) return {};
    return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit};
}

TextureRect Sprite::UvRect() const {
    if (!texture || texture->width <= 0 || texture->height <= 0) return {0, 0, 1, 1};
    float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
    // A rectangle 64 wide at x 128 in a 256-wide texture gives x 0.5 and width 0.25.
    return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

std::shared_ptr<Sprite> Sprite::Make(std::string name, std::shared_ptr<const Texture> texture,
                                     float pixelsPerUnit) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    // Must read the dimensions before the pointer is moved away below; without a texture the
    // rectangle stays empty.
    if (texture)
        s->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    s->texture = std::move(texture);
    s->pixelsPerUnit = pixelsPerUnit;
    return s;
}

}  // namespace eng
