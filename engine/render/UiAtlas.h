#pragma once
// Pages of small pictures for the screen-space passes: the textures of UI sprites and the glyphs
// of labels, packed on shelves into shared RGBA pages (a white texel too, for plain rectangles),
// so that a whole screen draws from one page in a few batches. A page is a Texture like any
// other; its revision goes up when something is packed into it, which tells the backend to
// upload it again. When every page is full the atlas starts afresh on the next frame (its
// generation goes up, so layouts holding regions are made again).

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace eng {

struct GlyphBitmap;

class UiAtlas {
  public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 4;
    static constexpr int kMaxPicture = 256;  // textures larger on a side draw from their own

    struct Region {
        int page = -1;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates in the page
        bool Valid() const { return page >= 0; }
    };

    UiAtlas();

    // The region of a texture, packed on first use. Invalid for what does not belong in the
    // atlas (too big, crisp filtering, broken pixels) or when there is no room this frame.
    Region Picture(const std::shared_ptr<const Texture>& texture);
    // A glyph by its key; packs `bitmap` when it is not there yet (its top row first).
    Region Glyph(uint64_t key, const GlyphBitmap* bitmap);
    bool HasGlyph(uint64_t key) const { return glyphs_.count(key) != 0; }
    // A white texel of page 0.
    Region White();

    const std::shared_ptr<Texture>& Page(int index) const {
        return pages_[static_cast<size_t>(index)];
    }
    int PageCount() const { return static_cast<int>(pages_.size()); }
    uint64_t Generation() const { return generation_; }

    // Starts afresh when the last frame ran out of room; drops pictures whose texture is gone.
    void BeginFrame();

  private:
    struct Shelf {
        int y, height, x;
    };
    struct PageSpace {
        std::vector<Shelf> shelves;
        int top = 0;
    };
    struct Picture_ {
        std::weak_ptr<const Texture> owner;
        Region region;
    };

    // Room for w x h pixels: page and corner, or false.
    bool Place(int w, int h, int& page, int& x, int& y);
    Region RegionOf(int page, int x, int y, int w, int h) const;
    void Reset();

    std::vector<std::shared_ptr<Texture>> pages_;
    std::vector<PageSpace> space_;
    std::unordered_map<const Texture*, Picture_> pictures_;
    std::unordered_map<uint64_t, Region> glyphs_;
    Region white_;
    uint64_t generation_ = 1;
    bool full_ = false;
    int64_t frames_ = 0;
};

}  // namespace eng
