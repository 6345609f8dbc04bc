#pragma once
// Draws a mesh with the object's transform. The live ones are listed on their own
// (LiveList<MeshRenderer>), so the renderer walks meshes without sorting out other renderers.
// One merged into a StaticBatch is drawn by the batch instead.

#include <cstdint>
#include <memory>

#include "engine/core/LiveList.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace eng {

class StaticBatch;

class MeshRenderer : public Renderer {
  public:
    std::shared_ptr<const Mesh> mesh;

    // Drawn through a StaticBatch's merged meshes rather than on its own.
    bool InStaticBatch() const { return batch_ != nullptr; }
    // Counts renderers enabled and disabled in `context`'s engine, so a batch can tell when to
    // look again.
    static uint64_t EnableChanges(const EngineContext& context) {
        return LiveList<MeshRenderer>::Changes(context);
    }

  protected:
    void OnEnabled() override {
        Renderer::OnEnabled();
        LiveList<MeshRenderer>::Add(this);
    }
    void OnDisabled() override {
        Renderer::OnDisabled();
        LiveList<MeshRenderer>::Remove(this);
    }
    void OnDestroyed() override {
        Renderer::OnDestroyed();
        LiveList<MeshRenderer>::Remove(this);
    }

  private:
    friend class StaticBatch;
    const StaticBatch* batch_ = nullptr;
};

}  // namespace eng
