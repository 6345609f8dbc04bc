/*
 * Folds the still, opaque meshes under one object into a few meshes in that object's space, and
 * rebuilds them once they no longer match the scene. Refresh drives it: Changed compares live
 * transforms, renderers and materials with the copies in nodes_ and parts_, and Bake starts over
 * when they differ. Bake asks MovedLately whether each eligible renderer goes into parts_ or
 * movers_, then appends the parts' geometry to the meshes in draws_. A merged renderer's batch_
 * points here until Release clears it, so Release must run before parts_ is emptied or refilled.
 */
#include "engine/render/StaticBatch.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/LiveList.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"

namespace eng {

namespace {

// The same look the draw-list builder gives a renderer of its own.
bool Lit(const Material* m) {
    return !m || !m->shader || m->shader->Name() == Shader::kStandard;
}
// No material counts as opaque. The cut is close to 1: an alpha of 254/255, about 0.996, is
// already see-through.
bool Opaque(const Material* m) {
    return !m || m->color.a >= 0.999f;
}
// Indices the backend would refuse leave a mesh to draw (and be reported) on its own.
bool Drawable(const Mesh& m) {
    // Bake shifts indices by the vertices already merged, so a bad one would land in another part:
    // index 3 of a three-vertex mesh would pick the next part's first vertex.
    if (m.indices.empty() || m.indices.size() % 3 != 0) return false;
    for (uint32_t i : m.indices)
        if (i >= m.vertices.size()) return false;
    return true;
}

}  // namespace

void StaticBatch::OnEnabled() {
    LiveList<StaticBatch>::Add(this);
    dirty_ = true;
}

// nodes_ outlives Release, so a part moved while the batch was off is noticed at the next refresh
// and starts as a mover.
void StaticBatch::OnDisabled() {
    Release();
    LiveList<StaticBatch>::Remove(this);
    dirty_ = true;
}

void StaticBatch::OnDestroyed() {
    Release();
    LiveList<StaticBatch>::Remove(this);
}

// Hands the parts back to drawing themselves.
void StaticBatch::Release() {
    // A renderer may be gone, or claimed by another batch since; only a claim that is still this
    // batch's is cleared.
    for (Part& p : parts_)
        if (MeshRenderer* r = p.renderer.Get(); r && r->batch_ == this) r->batch_ = nullptr;
    parts_.clear();
    movers_.clear();
    draws_.clear();
}

void StaticBatch::Refresh() {
    if (enclosingShare != bakedShare_ || Changed()) Bake();
    dirty_ = false;
}

// Depth first in child order: every shown, enabled renderer with a drawable mesh and an opaque
// material, leaving out subtrees that have a batch of their own.
template <class Fn>
void StaticBatch::ForEachEligible(Fn fn) {
    // The lambda takes itself as `self` in order to recurse. Only children are tested for a
    // StaticBatch, so the walk can start at this batch's own object.
    auto walk = [&](auto& self, SceneObject& go) -> void {
        if (!go.IsShownInTree()) return;
        for (const auto& c : go.Attachments()) {
            auto* r = dynamic_cast<MeshRenderer*>(c.get());
            if (r && r->IsShownAndEnabled() && r->mesh && Opaque(r->sharedMaterial.get()) &&
                Drawable(*r->mesh))
                fn(r);
        }
        for (Transform* child : go.transform().Children())
            if (!child->sceneObject().Get<StaticBatch>()) self(self, child->sceneObject());
    };
    walk(walk, sceneObject());
}

// Climbs the parentNode chain, because moving any transform in between moves the part too. With
// kSettleFrames at 30, a node that moved at refresh 10 counts as moving through 39 and as settled
// at 40. Node -1, the root itself, never counts as moving.
bool StaticBatch::MovedLately(int node) const {
    for (int i = node; i >= 0; i = nodes_[static_cast<size_t>(i)].parentNode)
        if (frame_ - nodes_[static_cast<size_t>(i)].movedAt < kSettleFrames) return true;
    return false;
}

// Whether the renderers that would be merged now are the ones merged (or moving).
bool StaticBatch::SameParts() {
    // Two tests are needed: an eligible renderer that is neither merged nor a mover is a newcomer,
    // while a count below parts_.size() means that a merged one dropped out.
    size_t merged = 0;
    bool same = true;
    ForEachEligible([&](MeshRenderer* r) {
        if (r->batch_ == this) {
            ++merged;
            return;
        }
        bool moving = false;
        for (const auto& m : movers_)
            moving = moving || m.first.Get() == r;
        same = same && moving;
    });
    return same && merged == parts_.size();
}

bool StaticBatch::Changed() {
    ++frame_;
    // No early return once a change is found: every live node must still get its new values and
    // movedAt, which Bake relies on.
    bool changed = dirty_;
    for (Node& n : nodes_) {
        const Transform* t = n.transform.Get();
        if (!t) {
            changed = true;
            continue;
        }
        // Local values are compared, so moving the root marks nothing. A part moving at refreshes
        // 10 to 50 costs two bakes: one at 10 to leave the merged meshes, one at 80 to rejoin
        // them.
        if (t->Parent() != n.parent || t->localPosition != n.position ||
            t->localRotation != n.rotation || t->localScale != n.scale) {
            n.parent = t->Parent();
            n.position = t->localPosition;
            n.rotation = t->localRotation;
            n.scale = t->localScale;
            n.movedAt = frame_;
        }
    }
    for (const Part& p : parts_) {
        const MeshRenderer* r = p.renderer.Get();
        if (!r || !r->IsShownAndEnabled() || r->mesh != p.mesh || MovedLately(p.node)) {
            changed = true;
            continue;
        }
        const Material* m = r->sharedMaterial.get();
        // The same material object can be edited in place, so the values baked from it are
        // compared as well as its address.
        if (m != p.material.get() ||
            (m && (m->color != p.color || m->shader != p.shader || m->mainTexture != p.texture)))
            changed = true;
    }
    for (const auto& [renderer, node] : movers_)
        if (!renderer.Get() || !MovedLately(node)) changed = true;  // gone, or holding still
    // Something shown, hidden, moved in the tree or enabled somewhere: perhaps a part.
    const EngineContext& engine = *Context();
    // Walking the whole subtree is costly, so SameParts runs only when one of these counters has
    // moved and nothing else already forces a bake.
    if (engine.HierarchyChanges() != hierarchySeen_ ||
        MeshRenderer::EnableChanges(engine) != enablesSeen_) {
        hierarchySeen_ = engine.HierarchyChanges();
        enablesSeen_ = MeshRenderer::EnableChanges(engine);
        if (!changed && !SameParts()) changed = true;
    }
    return changed;
}

// The index of `t`'s node (its chain up to the root made first), keeping when it last moved.
int StaticBatch::NodeFor(Transform* t, const std::vector<Node>& before,
                         std::vector<Mat4>& relative) {
    if (!t || t == &transform()) return -1;
    for (size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].transform.Get() == t) return static_cast<int>(i);
    // The parent is added first, so its index and matrix exist before the child uses them.
    int parent = NodeFor(t->Parent(), before, relative);
    Node n;
    n.transform = t;
    n.parent = t->Parent();
    n.position = t->localPosition;
    n.rotation = t->localRotation;
    n.scale = t->localScale;
    n.parentNode = parent;
    // A node not found in `before` keeps the far past default of movedAt, so a new part is merged
    // at once instead of waiting to settle.
    for (const Node& old : before)
        if (old.transform.Get() == t) n.movedAt = old.movedAt;
    Mat4 local = Mat4::TRS(n.position, n.rotation, n.scale);
    // Pushed in step with nodes_, so one index serves both vectors.
    relative.push_back(parent < 0 ? local : relative[static_cast<size_t>(parent)] * local);
    nodes_.push_back(n);
    return static_cast<int>(nodes_.size() - 1);
}

void StaticBatch::Bake() {
    ++bakes_;
    bakedShare_ = enclosingShare;
    // Must come before the walk below: it empties parts_ and movers_, which the walk refills, and
    // clears the old claims.
    Release();
    std::vector<Node> before = std::move(nodes_);
    nodes_.clear();
    std::vector<Mat4> relative;  // per node: its matrix in the root's space
    hierarchySeen_ = Context()->HierarchyChanges();
    enablesSeen_ = MeshRenderer::EnableChanges(*Context());
    ForEachEligible([&](MeshRenderer* r) {
        int node = NodeFor(&r->transform(), before, relative);
        if (MovedLately(node)) {
            movers_.emplace_back(r, node);
            return;
        }
        Part& p = parts_.emplace_back();
        p.renderer = r;
        p.mesh = r->mesh;
        p.material = r->sharedMaterial;
        p.node = node;
        if (const Material* m = r->sharedMaterial.get()) {
            p.color = m->color;
            p.shader = m->shader;
            p.texture = m->mainTexture;
        } else {
            p.color = Rgba::White();
        }
        r->batch_ = this;
    });

    // The enclosing parts after the others, in reverse: see enclosingShare.
    std::vector<std::pair<bool, size_t>> order;  // enclosing, index
    order.reserve(parts_.size());
    {
        std::vector<float> sizes;
        Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
        for (const Part& part : parts_) {
            const Mat4 m =
                part.node < 0 ? Mat4::Identity() : relative[static_cast<size_t>(part.node)];
            Vec3 a, b;
            part.mesh->Bounds(a, b);
            const Vec3 wa = m.MultiplyAffine(a), wb = m.MultiplyAffine(b);
            sizes.push_back((wb - wa).Length());
            for (const Vec3& p : {wa, wb}) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            }
        }
        // With no parts, lo and hi still hold their huge starting values, whose squared difference
        // would overflow a float.
        const float whole = parts_.empty() ? 0.0f : (hi - lo).Length();
        // With a share of 0.5 and a whole diagonal of 10, a part of diagonal 6 is enclosing and
        // one of 3 is not. The test for a share above 0 matters, since every size would pass
        // against 0.
        for (size_t i = 0; i < parts_.size(); ++i)
            if (!(enclosingShare > 0 && sizes[i] >= enclosingShare * whole))
                order.emplace_back(false, i);
        for (size_t i = parts_.size(); i-- > 0;)
            if (enclosingShare > 0 && sizes[i] >= enclosingShare * whole)
                order.emplace_back(true, i);
    }

    // One mesh per look, in the order the looks first come.
    std::vector<std::shared_ptr<Mesh>> made;
    for (const auto& [late, index] : order) {
        const Part& part = parts_[index];
        const bool lit = Lit(part.material.get());
        size_t d = 0;
        // draws_ and `made` grow together, so `d` indexes both; `made` keeps the writable pointer
        // to a mesh that draws_ holds as const.
        while (d < draws_.size() && !(draws_[d].lit == lit && draws_[d].texture == part.texture &&
                                      draws_[d].late == late))
            ++d;
        if (d == draws_.size()) {
            auto mesh = std::make_shared<Mesh>();
            mesh->name = "StaticBatch/" + sceneObject().name + "/" + std::to_string(d);
            made.push_back(mesh);
            draws_.push_back({mesh, part.texture, lit, late});
        }
        Mesh& out = *made[d];
        const Mesh& in = *part.mesh;
        const Mat4 m = part.node < 0 ? Mat4::Identity() : relative[static_cast<size_t>(part.node)];
        // Normals go through the inverse transpose, so that they stay square to the surfaces
        // under any scale.
        const Mat4 inv = m.Inverse();
        // Taken before this part's vertices go in: after a part of 4 vertices, the next one's
        // index 2 becomes 6.
        const auto base = static_cast<uint32_t>(out.vertices.size());
        for (size_t i = 0; i < in.vertices.size(); ++i) {
            out.vertices.push_back(m.MultiplyAffine(in.vertices[i]));
            Vec3 n = i < in.normals.size() ? in.normals[i] : Vec3{0, 1, 0};
            Vec3 w{inv.at(0, 0) * n.x + inv.at(1, 0) * n.y + inv.at(2, 0) * n.z,
                   inv.at(0, 1) * n.x + inv.at(1, 1) * n.y + inv.at(2, 1) * n.z,
                   inv.at(0, 2) * n.x + inv.at(1, 2) * n.y + inv.at(2, 2) * n.z};
            // A zero-length result cannot be normalized, so the mesh's own normal is kept.
            out.normals.push_back(w.SqrLength() > 0 ? w.Normalized() : n);
            out.uvs.push_back(i < in.uvs.size() ? in.uvs[i] : Vec2{});
            Rgba c = i < in.colors.size() ? in.colors[i] : Rgba::White();
            // The material colour multiplies the mesh's vertex colour: 0.5 in the mesh and 0.8 in
            // the material give 0.4.
            out.colors.push_back(
                {c.r * part.color.r, c.g * part.color.g, c.b * part.color.b, c.a * part.color.a});
        }
        // For a late part, triangles (0,1,2) and (2,3,0) are written as (2,3,0) and then (0,1,2).
        if (!late) {
            for (uint32_t i : in.indices)
                out.indices.push_back(base + i);
        } else {
            // Faces last to first, each keeping its winding.
            for (size_t f = in.indices.size() / 3; f-- > 0;)
                for (size_t k = 0; k < 3; ++k)
                    out.indices.push_back(base + in.indices[f * 3 + k]);
        }
    }
}

}  // namespace eng
