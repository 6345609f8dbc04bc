#include "engine/render/Material.h"

#include "engine/core/Log.h"

namespace eng {

Material::Material(std::string n, const Shader* s, Rgba c)
    : name(std::move(n)), shader(s), color(c) {}

std::shared_ptr<Material> Material::Make(std::string n, std::string_view shaderName, Rgba c) {
    const Shader* s = Shader::Find(shaderName);
    if (!s)
        Log("Material::Make(): no shader '" + std::string(shaderName) + "' for material '" + n +
            "'");
    return std::make_shared<Material>(std::move(n), s, c);
}

const std::shared_ptr<Material>& Material::DefaultSprite() {
    static const std::shared_ptr<Material> m =
        std::make_shared<Material>("Sprites-Default", Shader::Register(Shader::kSprites));
    return m;
}

}  // namespace eng
