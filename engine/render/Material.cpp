/*
 * Makes materials from shader names and hands out one shared default sprite material per engine,
 * or a process-wide one while no engine is current.
 */
#include "engine/render/Material.h"

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

Material::Material(std::string n, const Shader* s, Rgba c)
    : name(std::move(n)), shader(s), color(c) {}

std::shared_ptr<Material> Material::Make(std::string n, std::string_view shaderName, Rgba c) {
    const Shader* s = Shader::Find(shaderName);
    // Logged before the return below moves n away. The material is still made, with a null shader.
    if (!s) GS_LOG_HERE("no shader '" + std::string(shaderName) + "' for material '" + n + "'");
    return std::make_shared<Material>(std::move(n), s, c);
}

namespace {
// Per engine, like the shaders it points at.
struct DefaultMaterials {
    std::shared_ptr<Material> sprite;
};
}  // namespace

// The reference points into the current engine's service, so keep a copy of the shared pointer if
// it must outlast that engine.
const std::shared_ptr<Material>& Material::DefaultSprite() {
    auto make = [] {
        return std::make_shared<Material>("Sprites-Default", Shader::Register(Shader::kSprites));
    };
    if (Engine* engine = Engine::CurrentOrNull()) {
        DefaultMaterials* d = engine->Service<DefaultMaterials>();
        if (!d) {
            auto made = std::make_shared<DefaultMaterials>();
            engine->Provide<DefaultMaterials>(made);
            d = made.get();
        }
        if (!d->sprite) d->sprite = make();
        return d->sprite;
    }
    static const std::shared_ptr<Material> detached = make();
    return detached;
}

}  // namespace eng
