#pragma once
// Merges the mesh renderers of a subtree whose parts hold still relative to its root into a few
// meshes, one per look the renderer cannot vary per vertex (lit or not, texture); each part's
// material colour goes into its vertices, so parts differing only in colour share one draw.
// The merged meshes are drawn with the root's transform, so the root itself may move, turn or
// scale. The parts keep their objects, transforms and shapes; only their drawing moves here.
//
// The draw-list builder calls Refresh() every frame before it walks the mesh renderers. The
// bake follows the parts: one that is hidden, destroyed, re-parented away or given another mesh
// or material makes the batch bake again without it (a part shown again, or new under the root,
// rejoins). A part that moves relative to the root leaves the merged meshes and draws itself
// where it is; after it has held still for kSettleFrames refreshes it is merged again.
// See-through parts (material alpha below 1) always draw themselves, so that they keep being
// sorted far to near. A subtree under a child with a StaticBatch of its own is that one's.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace eng {

class Material;
class MeshRenderer;
class Shader;
class Transform;

class StaticBatch final : public Behaviour {
  public:
    static constexpr int kSettleFrames = 30;

    struct Draw {
        std::shared_ptr<const Mesh> mesh;  // in the root's space, colours per vertex
        std::shared_ptr<const Texture> texture;
        bool lit = true;
        // The enclosing parts (below): their faces in reverse order, for DrawList::MeshDraw::late.
        bool late = false;
    };

    // Parts at least this share of the whole batch's size (the diagonals of their bounds) are
    // enclosing ones, a room's floor and walls: they go into draws of their own that are drawn
    // after every other opaque mesh, so that the depth test turns away what the rest hides of
    // them. The picture stays the one drawing them first made as long as they come before the
    // other parts in the scene. 0: none (every part in scene order). A change bakes again.
    float enclosingShare = 0;

    // Brings the merged meshes up to date with the parts (bakes again only when they changed).
    void Refresh();
    const std::vector<Draw>& Draws() const { return draws_; }
    // Renderers drawn through the merged meshes, and how many times the batch has baked.
    size_t MergedParts() const { return parts_.size(); }
    int Bakes() const { return bakes_; }

  protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    // A transform between the root and a part, as it stood at the last refresh.
    struct Node {
        Ref<Transform> transform;
        const Transform* parent = nullptr;
        Vec3 position, scale;
        Quat rotation;
        int parentNode = -1;  // -1: its parent is the root
        int64_t movedAt = INT64_MIN / 2;
    };
    // A merged part and what its look was made from (held, so that a new mesh or material
    // cannot take the old one's address unnoticed).
    struct Part {
        Ref<MeshRenderer> renderer;
        std::shared_ptr<const Mesh> mesh;
        std::shared_ptr<const Material> material;
        std::shared_ptr<const Texture> texture;
        const Shader* shader = nullptr;
        Rgba color;
        int node = -1;
    };

    bool Changed();
    bool MovedLately(int node) const;
    bool SameParts();
    void Bake();
    void Release();
    int NodeFor(Transform* t, const std::vector<Node>& before, std::vector<Mat4>& relative);
    template <class Fn>
    void ForEachEligible(Fn fn);

    std::vector<Node> nodes_;
    std::vector<Part> parts_;
    std::vector<std::pair<Ref<MeshRenderer>, int>> movers_;  // left out while they move
    std::vector<Draw> draws_;
    uint64_t hierarchySeen_ = 0, enablesSeen_ = 0;
    int64_t frame_ = 0;
    int bakes_ = 0;
    float bakedShare_ = 0;  // the enclosingShare of the last bake
    bool dirty_ = true;
};

}  // namespace eng
