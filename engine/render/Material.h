#pragma once
// How a renderer draws: a shader, a colour and an optional texture. Renderers share
// materials; a change to a shared material shows on every renderer that uses it.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace eng {

class Material {
  public:
    std::string name;
    const Shader* shader = nullptr;  // null draws with the renderer's fallback
    Rgba color = Rgba::White();
    std::shared_ptr<const Texture> mainTexture;

    Material() = default;
    Material(std::string name, const Shader* shader, Rgba color = Rgba::White());

    // A material whose shader is found by name; an unknown name leaves the shader empty and
    // says so in the log.
    static std::shared_ptr<Material> Make(std::string name, std::string_view shaderName,
                                          Rgba color = Rgba::White());
    // The material every sprite renderer starts with (shared, like any other).
    static const std::shared_ptr<Material>& DefaultSprite();
};

}  // namespace eng
