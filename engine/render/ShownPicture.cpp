// Compares a frame's draw list with the one last shown, field by field and texture revision by
// texture revision.

#include "engine/render/ShownPicture.h"

#include <cstring>

namespace eng {

namespace {

bool SameMatrix(const Mat4& a, const Mat4& b) {
    return std::memcmp(a.m, b.m, sizeof a.m) == 0;
}

bool SameMesh(const DrawList::MeshDraw& a, const DrawList::MeshDraw& b) {
    return a.mesh == b.mesh && a.texture == b.texture && a.lit == b.lit &&
           a.translucent == b.translucent && a.color == b.color && SameMatrix(a.mvp, b.mvp) &&
           SameMatrix(a.model, b.model);
}

bool SameBatch(const DrawList::Batch& a, const DrawList::Batch& b) {
    return a.texture == b.texture && a.firstQuad == b.firstQuad && a.quadCount == b.quadCount &&
           a.space == b.space && a.blend == b.blend && a.depthTest == b.depthTest;
}

}  // namespace

void ShownPicture::Revisions(const DrawList& list, std::vector<uint32_t>& out) {
    out.clear();
    for (const DrawList::MeshDraw& d : list.meshes)
        out.push_back(d.texture ? d.texture->revision : 0);
    for (const DrawList::Batch& b : list.batches)
        out.push_back(b.texture ? b.texture->revision : 0);
}

bool ShownPicture::Same(const DrawList& list) const {
    const DrawList& k = list_;
    if (!kept_ || list.width != k.width || list.height != k.height ||
        !(list.clearColor == k.clearColor) || list.hasCamera != k.hasCamera ||
        list.meshes.size() != k.meshes.size() || list.batches.size() != k.batches.size() ||
        list.vertices.size() != k.vertices.size())
        return false;
    if (list.hasCamera &&
        (!SameMatrix(list.viewProj, k.viewProj) || !(list.lightTowards == k.lightTowards) ||
         !(list.lightColor == k.lightColor) || !(list.ambient == k.ambient)))
        return false;
    for (size_t i = 0; i < list.meshes.size(); ++i)
        if (!SameMesh(list.meshes[i], k.meshes[i])) return false;
    for (size_t i = 0; i < list.batches.size(); ++i)
        if (!SameBatch(list.batches[i], k.batches[i])) return false;
    if (!list.vertices.empty() && std::memcmp(list.vertices.data(), k.vertices.data(),
                                              list.vertices.size() * sizeof(QuadVertex)) != 0)
        return false;
    Revisions(list, scratch_);
    return scratch_ == revisions_;
}

void ShownPicture::Keep(const DrawList& list) {
    list_.width = list.width;
    list_.height = list.height;
    list_.clearColor = list.clearColor;
    list_.hasCamera = list.hasCamera;
    list_.viewProj = list.viewProj;
    list_.lightTowards = list.lightTowards;
    list_.lightColor = list.lightColor;
    list_.ambient = list.ambient;
    list_.meshes = list.meshes;
    list_.vertices = list.vertices;
    list_.batches = list.batches;
    Revisions(list, revisions_);
    kept_ = true;
}

}  // namespace eng
