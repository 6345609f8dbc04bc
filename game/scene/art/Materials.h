#pragma once
// The shared materials of the 3D models, by name, one set per running engine (like the asset
// registry): every wooden part uses the one "Wood" material, so a change to it (a shader
// switch, the nameplate's texture) shows on every part at once. Colours come from the palette.
//
// Textured materials take their texture from the asset registry when first made: "Nameplate"
// (the grinder's nameplate at the first speed), "DiscLabel" (the first disc's picture) and
// "LoadoutButtonFace".

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Material.h"

namespace art {

class MaterialBank {
  public:
    // The running engine's bank (made on first use); a bank of its own without an engine.
    static MaterialBank& Current();

    // The shared material `name`; an unknown name logs once and gives a magenta material.
    std::shared_ptr<eng::Material> Get(std::string_view name);
    // The names the bank can make.
    static std::vector<std::string_view> KnownNames();

    void Clear() { made_.clear(); }

  private:
    std::map<std::string, std::shared_ptr<eng::Material>, std::less<>> made_;
};

// Short hand for MaterialBank::Current().Get(name).
std::shared_ptr<eng::Material> SharedMaterial(std::string_view name);

}  // namespace art
