/*
 * Keeps renderers in the live list and gives each its own material copy on demand.
 */
#include "engine/render/Renderer.h"

#include "engine/core/LiveList.h"

namespace eng {

Material* Renderer::material() {
    // Once sharedMaterial is replaced it no longer matches the remembered copy, so the next call
    // copies the new one.
    if (!sharedMaterial || instance_.lock() != sharedMaterial) {
        auto copy = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                   : std::make_shared<Material>();
        copy->name += " (Instance)";
        sharedMaterial = std::move(copy);
        instance_ = sharedMaterial;
    }
    return sharedMaterial.get();
}

void Renderer::OnEnabled() {
    LiveList<Renderer>::Add(this);
}
void Renderer::OnDisabled() {
    LiveList<Renderer>::Remove(this);
}
void Renderer::OnDestroyed() {
    LiveList<Renderer>::Remove(this);
}

}  // namespace eng
