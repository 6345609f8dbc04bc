// Compares a frame's draw list with the one last shown, field by field and texture revision by
// texture revision.

#include "engine/render/ShownPicture.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace eng {

namespace {

// Compares bit for bit, so 0.0 and -0.0 count as different.
bool SameMatrix(const Mat4& a, const Mat4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

// Textures are compared by identity only; SameScene checks their revisions separately.
bool SameMesh(const DrawList::MeshDraw& a, const DrawList::MeshDraw& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.lit == b.lit &&
           a.translucent == b.translucent && a.late == b.late && a.color == b.color &&
           SameMatrix(a.mvp, b.mvp) && SameMatrix(a.model, b.model);
}

// `a` cut to the first `quads` quads against `b` as kept.
bool SameBatch(const DrawList::Batch& a, uint32_t quads, const DrawList::Batch& b) {
    // A batch of 8 quads starting at 10, cut at 14, counts as min(8, 4) = 4. `quads` must lie
    // beyond firstQuad or the unsigned subtraction wraps; BatchesWithin lets through only batches
    // for which it does.
    const uint32_t count = std::min(a.quadCount, quads - a.firstQuad);
    return a.texture == b.texture && a.firstQuad == b.firstQuad && count == b.quadCount &&
           a.space == b.space && a.blend == b.blend && a.depthTest == b.depthTest;
}

// The batches that start within the first `quads` quads.
size_t BatchesWithin(const DrawList& list, uint32_t quads) {
    // Stops at the first batch starting at or past the cut: starts of 0, 4 and 10 with 10 quads
    // give 2. This relies on batches being in order of firstQuad.
    size_t n = 0;
    while (n < list.batches.size() && list.batches[n].firstQuad < quads)
        ++n;
    return n;
}

}  // namespace

// Mesh revisions come first, then batch revisions, so batch i sits at the mesh count plus i; the
// comparisons index by that layout. No texture is written as 0, and they read it the same way.
void ShownPicture::Revisions(const DrawList& list, size_t batches, std::vector<uint32_t>& out) {
    out.clear();
    for (const DrawList::MeshDraw& d : list.meshes)
        out.push_back(d.texture ? d.texture->revision : 0);
    for (size_t i = 0; i < batches; ++i)
        out.push_back(list.batches[i].texture ? list.batches[i].texture->revision : 0);
}

bool ShownPicture::SameScene(const DrawList& list) const {
    const DrawList& k = list_;
    // The mesh counts must match before the loop below, which indexes the kept meshes and
    // revisions by the new list's positions.
    if (!kept_ || list.width != k.width || list.height != k.height ||
        !(list.clearColor == k.clearColor) || list.hasCamera != k.hasCamera ||
        list.meshes.size() != k.meshes.size())
        return false;
    // Without a camera the view and light values are left out, so a difference in them alone is no
    // change.
    if (list.hasCamera &&
        (!SameMatrix(list.viewProj, k.viewProj) || !(list.lightTowards == k.lightTowards) ||
         !(list.lightColor == k.lightColor) || !(list.ambient == k.ambient)))
        return false;
    for (size_t i = 0; i < list.meshes.size(); ++i)
        if (!SameMesh(list.meshes[i], k.meshes[i]) ||
            (list.meshes[i].texture ? list.meshes[i].texture->revision : 0) != revisions_[i])
            return false;
    return true;
}

// Gives the number of leading quads that are unchanged, or -1 when the scene beneath them differs.
// 0 is a real answer: the same scene, but no quad known to match.
int64_t ShownPicture::StillQuads(const DrawList& list) const {
    if (!SameScene(list)) return -1;
    const DrawList& k = list_;
    const size_t meshes = k.meshes.size();
    uint32_t still = 0;
    for (size_t i = 0; i < list.batches.size() && i < k.batches.size(); ++i) {
        const DrawList::Batch& a = list.batches[i];
        const DrawList::Batch& b = k.batches[i];
        const uint32_t revision = a.texture ? a.texture->revision : 0;
        if (a.texture != b.texture || a.firstQuad != b.firstQuad || a.space != b.space ||
            a.blend != b.blend || a.depthTest != b.depthTest || revision != revisions_[meshes + i])
            break;
        const uint32_t n = std::min(a.quadCount, b.quadCount);
        uint32_t q = 0;
        // A quad is four vertices, compared as raw bytes. Widening to size_t first keeps the index
        // from overflowing 32 bits.
        while (q < n && std::memcmp(&list.vertices[(static_cast<size_t>(a.firstQuad) + q) * 4],
                                    &k.vertices[(static_cast<size_t>(b.firstQuad) + q) * 4],
                                    4 * sizeof(QuadVertex)) == 0)
            ++q;
        // If a batch starting at 10 grew from 5 quads to 7 and its first 5 match, `still` becomes
        // 15 and the walk ends.
        still = a.firstQuad + q;
        // Only a batch matched whole in both lists lets the walk go on; past a difference, later
        // quads no longer belong to the unchanged front.
        if (q < a.quadCount || q < b.quadCount) break;
    }
    return still;
}

bool ShownPicture::Same(const DrawList& list, uint32_t quads) const {
    const DrawList& k = list_;
    // Clamped just as Keep clamps it, so the same request is cut to the same length on both sides.
    quads = static_cast<uint32_t>(std::min<size_t>(quads, list.QuadCount()));
    const size_t batches = BatchesWithin(list, quads);
    if (!SameScene(list) || batches != k.batches.size() ||
        static_cast<size_t>(quads) * 4 != k.vertices.size())
        return false;
    const size_t meshes = k.meshes.size();
    for (size_t i = 0; i < batches; ++i)
        if (!SameBatch(list.batches[i], quads, k.batches[i]) ||
            (list.batches[i].texture ? list.batches[i].texture->revision : 0) !=
                revisions_[meshes + i])
            return false;
    // With no quads the vertex data may be null, so memcmp is not called.
    return quads == 0 || std::memcmp(list.vertices.data(), k.vertices.data(),
                                     static_cast<size_t>(quads) * 4 * sizeof(QuadVertex)) == 0;
}

// Copies the scene and the first `quads` quads, the state that Same and StillQuads compare later
// lists against.
void ShownPicture::Keep(const DrawList& list, uint32_t quads) {
    quads = static_cast<uint32_t>(std::min<size_t>(quads, list.QuadCount()));
    const size_t batches = BatchesWithin(list, quads);
    list_.width = list.width;
    list_.height = list.height;
    list_.clearColor = list.clearColor;
    list_.hasCamera = list.hasCamera;
    list_.viewProj = list.viewProj;
    list_.lightTowards = list.lightTowards;
    list_.lightColor = list.lightColor;
    list_.ambient = list.ambient;
    // Grown as push_back grows the frame's own list, so that a list that keeps growing a
    // little (sparks) does not make this copy allocate at every new size.
    auto room = [](auto& v, size_t n) {
        // With room for 100, a need of 101 reserves 200, while a need of 300 reserves 300. The
        // assignments below then reuse that storage.
        if (v.capacity() < n) v.reserve(std::max(n, v.capacity() * 2));
    };
    room(list_.meshes, list.meshes.size());
    room(list_.vertices, static_cast<size_t>(quads) * 4);
    room(list_.batches, batches);
    room(revisions_, list.meshes.size() + batches);
    list_.meshes = list.meshes;
    list_.vertices.assign(list.vertices.begin(),
                          list.vertices.begin() + static_cast<ptrdiff_t>(quads) * 4);
    list_.batches.assign(list.batches.begin(),
                         list.batches.begin() + static_cast<ptrdiff_t>(batches));
    // The cut can fall inside the last batch, so its count is trimmed to the vertices kept.
    // SameBatch makes the same cut on the new list before comparing.
    if (batches > 0) {
        DrawList::Batch& last = list_.batches.back();
        last.quadCount = std::min(last.quadCount, quads - last.firstQuad);
    }
    // Revision numbers are copied out because the kept list refers to the same textures as the
    // frame's, and comparing a texture with itself would show no change.
    Revisions(list, batches, revisions_);
    kept_ = true;
}

}  // namespace eng
