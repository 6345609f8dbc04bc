#pragma once

#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace eng {

// Draws a mesh with the object's transform.
class MeshRenderer : public Renderer {
  public:
    std::shared_ptr<const Mesh> mesh;
};

}  // namespace eng
