// Textures: a plain colour, and the record of which part changed for the renderer to upload.

#include "engine/render/Texture.h"

#include <algorithm>

namespace eng {

namespace {
uint8_t Byte(float v) {
    return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f);
}
}  // namespace

std::shared_ptr<Texture> Texture::Solid(std::string name, int width, int height, Rgba c) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    // A size of zero or less returns a named texture without pixels, for which Valid() is false.
    if (width <= 0 || height <= 0) return t;
    t->width = width;
    t->height = height;
    t->pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    for (size_t i = 0; i < t->pixels.size(); i += 4) {
        t->pixels[i] = Byte(c.r);
        t->pixels[i + 1] = Byte(c.g);
        t->pixels[i + 2] = Byte(c.b);
        t->pixels[i + 3] = Byte(c.a);
    }
    return t;
}

void Texture::MarkChanged(int x, int y, int w, int h) {
    // The far edges are taken before x is clamped: x = -2 with w = 5 ends at 3, where clamping
    // first would give 5.
    const int x1 = std::min(width, x + w), y1 = std::min(height, y + h);
    x = std::max(0, x);
    y = std::max(0, y);
    if (changed.Empty()) {
        changed = {x, y, x1, y1, revision, revision};
    } else {
        changed.x0 = std::min(changed.x0, x);
        changed.y0 = std::min(changed.y0, y);
        changed.x1 = std::max(changed.x1, x1);
        changed.y1 = std::max(changed.y1, y1);
    }
    // `from` keeps the revision before the first mark while `to` follows the newest, so several
    // marks can upload as one rectangle.
    ++revision;
    changed.to = revision;
}

}  // namespace eng
