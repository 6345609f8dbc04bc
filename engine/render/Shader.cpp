#include "engine/render/Shader.h"

#include <memory>

namespace eng {

namespace {
// Never shrinks: materials keep plain pointers to shaders.
std::vector<std::unique_ptr<Shader>>& Registry() {
    static std::vector<std::unique_ptr<Shader>> shaders;
    return shaders;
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
