#pragma once
// Something the renderer draws for its object while enabled and shown. The renderer walks the
// live ones (LiveList<Renderer>) rather than the scene.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"

namespace eng {

class Renderer : public Behaviour {
  public:
    std::shared_ptr<Material> sharedMaterial;

    // This renderer's own copy of its material, made on first use from the shared one, so
    // changes to it touch no other renderer.
    Material* material();

  protected:
    Renderer() = default;
    // Keep the renderer in the draw list; a subclass overriding these calls them.
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    // The copy material() made; a weak handle, so a new material that happens to sit where a
    // dropped copy was is never taken for it.
    std::weak_ptr<Material> instance_;
};

}  // namespace eng
