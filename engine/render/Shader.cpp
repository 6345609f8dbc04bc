#include "engine/render/Shader.h"

#include <memory>

#include "engine/core/Engine.h"

namespace eng {

namespace {
// Never shrinks while its engine runs: materials keep plain pointers to shaders. One per
// engine, so a shader registered in one world is unknown in the next.
struct ShaderRegistry {
    std::vector<std::unique_ptr<Shader>> shaders;
};

std::vector<std::unique_ptr<Shader>>& Registry() {
    if (Engine* engine = Engine::CurrentOrNull()) {
        if (ShaderRegistry* r = engine->Service<ShaderRegistry>()) return r->shaders;
        auto made = std::make_shared<ShaderRegistry>();
        engine->Provide<ShaderRegistry>(made);
        // The built-in names are known in every world, before anyone asks.
        Shader::RegisterBuiltins();
        return made->shaders;
    }
    static ShaderRegistry detached;
    return detached.shaders;
}
}  // namespace

const Shader* Shader::Find(std::string_view name) {
    for (const auto& s : Registry())
        if (s->name_ == name) return s.get();
    return nullptr;
}

Shader* Shader::Register(std::string_view name) {
    if (const Shader* s = Find(name)) return const_cast<Shader*>(s);
    auto& r = Registry();
    r.push_back(std::unique_ptr<Shader>(
        new Shader(std::string(name), static_cast<uint32_t>(r.size() + 1))));
    return r.back().get();
}

const std::vector<std::string_view>& Shader::BuiltinNames() {
    static const std::vector<std::string_view> names{kStandard, kUnlitColor, kUnlitTexture,
                                                     kSprites, kParticles};
    return names;
}

void Shader::RegisterBuiltins() {
    for (std::string_view n : BuiltinNames())
        Register(n);
}

}  // namespace eng
