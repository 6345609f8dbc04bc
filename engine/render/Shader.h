#pragma once
// Shaders by name. The registry lives as long as the running engine; the renderer attaches
// its programs to the names (and may add more). The built-in names are known in every build, so
// a lookup behaves the same with and without a window.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Shader {
  public:
    const std::string& Name() const { return name_; }
    uint32_t Id() const { return id_; }   // 1, 2, ... in order of registration
    mutable uintptr_t backendHandle = 0;  // set by the renderer

    // The shader named `name`, or null when no one registered it.
    static const Shader* Find(std::string_view name);
    // Registers `name` (or returns the shader already registered under it).
    static Shader* Register(std::string_view name);
    static void RegisterBuiltins();
    static const std::vector<std::string_view>& BuiltinNames();

    static constexpr std::string_view kStandard = "Standard";
    static constexpr std::string_view kUnlitColor = "Unlit/Color";
    static constexpr std::string_view kUnlitTexture = "Unlit/Texture";
    static constexpr std::string_view kSprites = "Sprites/Default";
    static constexpr std::string_view kParticles = "Particles/Additive";

    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

  private:
    Shader(std::string name, uint32_t id) : name_(std::move(name)), id_(id) {}
    std::string name_;
    uint32_t id_;
};

}  // namespace eng
