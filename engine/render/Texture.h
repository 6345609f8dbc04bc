#pragma once
// Pixels for sprites and materials: RGBA, 8 bits a channel, the bottom row first (the screen's
// origin is at the bottom-left). The renderer uploads it and keeps its handle here.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    // width * height * 4 bytes. Mutable only so that a renderer holding them on the GPU can let
    // them go (DropPixels) where the maker said nothing on the CPU reads them again.
    mutable std::vector<uint8_t> pixels;
    bool smooth = true;                   // linear filtering; false for crisp pixel art
    uint32_t revision = 0;                // bumped when the pixels change after first use
    mutable uintptr_t backendHandle = 0;  // set by the renderer
    // The maker's leave to drop the pixels once a renderer has uploaded them (generated art
    // that is only drawn); a renderer that frees uploaded art then keeps width and height only.
    bool dropPixelsOnUpload = false;
    // Its pixels are still being made (art behind a splash): a renderer draws it plain and
    // quietly until they come with a new revision.
    bool pending = false;
    // The part changed since the renderer last took the pixels (from revision `from` to `to`,
    // every step through MarkChanged), so it uploads that part alone; empty when x1 <= x0. A
    // revision bumped by hand uploads the whole texture.
    struct Changed {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        uint32_t from = 0, to = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };
    mutable Changed changed;

    // Pixels of the rectangle at (x, y), w x h, were written: bumps the revision and adds the
    // rectangle to what the renderer uploads next.
    void MarkChanged(int x, int y, int w, int h);
    // Lets the pixels go (the memory too); width and height stay, Valid() turns false.
    void DropPixels() const { std::vector<uint8_t>().swap(pixels); }

    bool Valid() const {
        return width > 0 && height > 0 &&
               pixels.size() == static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    }
    static std::shared_ptr<Texture> Solid(std::string name, int width, int height, Rgba color);
};

}  // namespace eng
