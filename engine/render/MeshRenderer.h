#pragma once
// Draws a mesh with the object's transform. The live ones are listed on their own
// (LiveList<MeshRenderer>), so the renderer walks meshes without sorting out other renderers.

#include <memory>

#include "engine/core/LiveList.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace eng {

class MeshRenderer : public Renderer {
  public:
    std::shared_ptr<const Mesh> mesh;

  protected:
    void OnEnable() override {
        Renderer::OnEnable();
        LiveList<MeshRenderer>::Add(this);
    }
    void OnDisable() override {
        Renderer::OnDisable();
        LiveList<MeshRenderer>::Remove(this);
    }
    void OnDestroy() override {
        Renderer::OnDestroy();
        LiveList<MeshRenderer>::Remove(this);
    }
};

}  // namespace eng
