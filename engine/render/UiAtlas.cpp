/*
 * Packs small textures and glyph bitmaps into a few shared pages and hands back the page and
 * texture coordinates to draw from. Picture, Glyph and White look at what they already packed
 * first; on a miss they take room from Place, write the pixels, mark the rectangle changed for the
 * upload and remember the region. Room is not given back piece by piece: when Place fails, full_
 * stops further packing until BeginFrame resets everything.
 */
#include "engine/render/UiAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"

namespace eng {

namespace {
constexpr int kPad = 1;                // a border copied from the edge, so filtering never bleeds
constexpr int64_t kSweepFrames = 120;  // how often pictures of dropped textures are let go
}  // namespace

UiAtlas::UiAtlas() {
    Reset();
}

// Cached regions point into the pages, so they are cleared together, and the new generation tells
// holders of older regions to ask again.
void UiAtlas::Reset() {
    pages_.clear();
    space_.clear();
    pictures_.clear();
    glyphs_.clear();
    white_ = {};
    full_ = false;
    ++generation_;
}

void UiAtlas::BeginFrame() {
    // The reset waits for this point because regions handed out earlier in a frame still name the
    // old pages.
    if (full_) {
        GS_LOG_HERE("the pages are full; packing them again");
        Reset();
    }
    // Only the map entry goes; its room on the page stays taken until the next reset.
    if (++frames_ % kSweepFrames == 0)
        std::erase_if(pictures_, [](const auto& kv) { return kv.second.owner.expired(); });
}

// Tries the pages in order and adds one only when none has room, so false means kMaxPages pages
// were tried.
bool UiAtlas::Place(int w, int h, int& page, int& x, int& y) {
    for (size_t p = 0;; ++p) {
        if (p == pages_.size()) {
            if (pages_.size() >= static_cast<size_t>(kMaxPages)) return false;
            auto t = std::make_shared<Texture>();
            t->name = "UiAtlas" + std::to_string(p);
            t->width = t->height = kPageSize;
            t->pixels.assign(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
            pages_.push_back(std::move(t));
            space_.emplace_back();
        }
        // A shelf 20 high takes heights 14 to 20, since 14 * 4 = 56 just reaches 20 * 3 - 4; a
        // height of 13 looks further, so low items don't waste tall shelves.
        PageSpace& s = space_[p];
        // The lowest shelf that is tall enough but not much taller.
        for (Shelf& sh : s.shelves)
            if (h <= sh.height && h * 4 >= sh.height * 3 - 4 && sh.x + w <= kPageSize) {
                page = static_cast<int>(p);
                x = sh.x;
                y = sh.y;
                sh.x += w;
                return true;
            }
        if (s.top + h <= kPageSize && w <= kPageSize) {
            s.shelves.push_back({s.top, h, w});
            page = static_cast<int>(p);
            x = 0;
            y = s.top;
            s.top += h;
            return true;
        }
    }
}

UiAtlas::Region UiAtlas::RegionOf(int page, int x, int y, int w, int h) const {
    const float k = 1.0f / static_cast<float>(kPageSize);
    return {page, static_cast<float>(x) * k, static_cast<float>(y) * k,
            static_cast<float>(x + w) * k, static_cast<float>(y + h) * k};
}

UiAtlas::Region UiAtlas::White() {
    if (white_.Valid() || full_) return white_;
    int page, x, y;
    if (!Place(4, 4, page, x, y)) {
        full_ = true;
        return {};
    }
    Texture& t = *pages_[static_cast<size_t>(page)];
    for (int r = 0; r < 4; ++r)
        std::memset(&t.pixels[(static_cast<size_t>(y + r) * kPageSize + x) * 4], 255, 16);
    t.MarkChanged(x, y, 4, 4);
    // The middle of the block, so filtering sees white on every side.
    const float k = 1.0f / static_cast<float>(kPageSize);
    white_ = {page, (static_cast<float>(x) + 1.5f) * k, (static_cast<float>(y) + 1.5f) * k,
              (static_cast<float>(x) + 2.5f) * k, (static_cast<float>(y) + 2.5f) * k};
    return white_;
}

UiAtlas::Region UiAtlas::Picture(const std::shared_ptr<const Texture>& texture) {
    if (!texture) return White();
    // The lookup comes before the Valid() test, so a picture packed earlier keeps its region after
    // its pixels are dropped.
    auto it = pictures_.find(texture.get());
    if (it != pictures_.end()) {
        if (it->second.owner.lock() == texture) return it->second.region;
        pictures_.erase(it);  // a new texture where a dropped one was
    }
    const int w = texture->width, h = texture->height;
    if (!texture->Valid() || !texture->smooth || w > kMaxPicture || h > kMaxPicture || full_)
        return {};
    int page, x, y;
    if (!Place(w + 2 * kPad, h + 2 * kPad, page, x, y)) {
        full_ = true;
        return {};
    }
    Texture& t = *pages_[static_cast<size_t>(page)];
    // Rows bottom first in both; the border repeats the edge texels.
    for (int r = -kPad; r < h + kPad; ++r) {
        // Row -1 reads row 0 and row h reads row h - 1, which makes the border.
        const int sr = std::clamp(r, 0, h - 1);
        const uint8_t* src = &texture->pixels[static_cast<size_t>(sr) * w * 4];
        uint8_t* dst = &t.pixels[(static_cast<size_t>(y + kPad + r) * kPageSize + x) * 4];
        for (int c = -kPad; c < w + kPad; ++c) {
            const int sc = std::clamp(c, 0, w - 1);
            std::memcpy(dst + (c + kPad) * 4, src + sc * 4, 4);
        }
    }
    t.MarkChanged(x, y, w + 2 * kPad, h + 2 * kPad);
    Region r = RegionOf(page, x + kPad, y + kPad, w, h);
    pictures_[texture.get()] = {texture, r};
    return r;
}

// A null `bitmap` makes this a plain lookup: an unknown key gives an invalid region and is not
// remembered.
UiAtlas::Region UiAtlas::Glyph(uint64_t key, const GlyphBitmap* bitmap) {
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    // Nothing to draw (a space: no size, or no ink at all), remembered as such and given no
    // room, whichever font made it.
    if (bitmap && (bitmap->width <= 0 || bitmap->height <= 0 ||
                   std::all_of(bitmap->alpha.begin(), bitmap->alpha.end(),
                               [](uint8_t a) { return a == 0; }))) {
        // Storing the invalid region makes HasGlyph true, so a caller can tell a blank glyph from
        // one not yet rendered.
        glyphs_[key] = {};
        return {};
    }
    if (!bitmap || full_) return {};
    const int w = bitmap->width, h = bitmap->height;
    int page, x, y;
    if (!Place(w + 2 * kPad, h + 2 * kPad, page, x, y)) {
        full_ = true;
        return {};
    }
    Texture& t = *pages_[static_cast<size_t>(page)];
    // Coverage rows come top first; the page's rows bottom first. The border stays clear.
    for (int r = 0; r < h; ++r) {
        // Flips the rows: r = 0 reads bitmap row h - 1, its bottom one.
        const uint8_t* src = &bitmap->alpha[static_cast<size_t>(h - 1 - r) * w];
        uint8_t* dst = &t.pixels[(static_cast<size_t>(y + kPad + r) * kPageSize + x + kPad) * 4];
        for (int c = 0; c < w; ++c) {
            // White with the coverage in alpha, so the vertex colour the quad shader multiplies in
            // becomes the glyph's colour.
            dst[c * 4] = dst[c * 4 + 1] = dst[c * 4 + 2] = 255;
            dst[c * 4 + 3] = src[c];
        }
    }
    t.MarkChanged(x, y, w + 2 * kPad, h + 2 * kPad);
    Region reg = RegionOf(page, x + kPad, y + kPad, w, h);
    glyphs_[key] = reg;
    return reg;
}

}  // namespace eng
