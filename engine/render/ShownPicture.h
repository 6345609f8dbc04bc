#pragma once
// What the window shows: a copy of the draw list last presented, with the revisions its
// textures had then, so a renderer can tell that a new frame's list would draw the very same
// picture (nothing moved, faded, turned or changed its pixels) and leave the window's picture
// as it is. Kept in place: a steady frame neither allocates nor copies more than the list.

#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace eng {

class ShownPicture {
  public:
    // Whether `list` draws what was kept last (false when nothing is kept, or after Forget).
    // With `quads`, only the meshes and the list's first that many quads count (what lies
    // behind a dialog).
    bool Same(const DrawList& list, uint32_t quads = kAllQuads) const;
    // How many of `list`'s first quads draw what the kept list's first ones drew, with the same
    // meshes under them; -1 when even the meshes (or the camera, light, size) differ.
    int64_t StillQuads(const DrawList& list) const;
    // Keeps `list` (the meshes and its first `quads` quads) as the picture shown.
    void Keep(const DrawList& list, uint32_t quads = kAllQuads);
    static constexpr uint32_t kAllQuads = 0xffffffffu;
    // The window's picture is gone (exposed, resized): the next frame is drawn whatever it is.
    void Forget() { kept_ = false; }
    bool Kept() const { return kept_; }

  private:
    // The size, clear colour, camera, light and meshes (their textures' revisions too).
    bool SameScene(const DrawList& list) const;
    static void Revisions(const DrawList& list, size_t batches, std::vector<uint32_t>& out);
    DrawList list_;
    std::vector<uint32_t> revisions_;
    bool kept_ = false;
};

}  // namespace eng
