// The material table: name, palette colour, shader and optional texture.

#include "game/scene/art/Materials.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Shader.h"
#include "game/model/LoadoutObjectType.h"
#include "game/scene/art/ArtFacts.h"
#include "game/scene/art/AssetNames.h"
#include "game/scene/art/Palette.h"

namespace art {

namespace {

using namespace palette;

// The name and texture are views, not copies, so the text they point to must outlive the static
// table, as string literals do.
struct Recipe {
    std::string_view name;
    eng::Rgba color;
    bool lit;
    std::string_view texture;  // empty: none; resolved below for the dynamic ones
    // The defaults let a row give just a name and a colour: {"Wood", kWood} is lit and has no
    // texture.
    Recipe(std::string_view n, eng::Rgba c, bool l = true, std::string_view t = {})
        : name(n), color(c), lit(l), texture(t) {}
};

// Built on the first call and unchanged afterwards, so pointers to its rows and views of their
// names stay good.
const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes = {
        {"Wood", kWood},
        {"WoodDark", kWoodDark},
        {"Wall", kWall},
        {"WallTrim", kWallTrim},
        {"Floor", kFloor},
        {"Pegboard", Hex(0xB58C5E)},
        {"Steel", kSteel},
        {"SteelDark", kSteelDark},
        {"Iron", kIron},
        {"Rust", kRust},
        {"RustDark", kRustDark},
        {"ViceBlue", kViceBlue},
        {"GrinderBody", kGrinderBody},
        {"GrinderGrip", kGrinderGrip},
        {"Switch", kAlertStripe},
        {"Disc", kDiscDark},
        {"DiscLabel", Rgba::White(), true, "disc"},
        // Unlit: the workshop light leaves the plate too dim for its print to read.
        {"Nameplate", Rgba::White(), false, "nameplate"},
        {"LampShade", kLampShade},
        {"LampGlow", kLampGlow, false},
        {"Skin", kSkin},
        {"SkinShade", kSkinShade},
        {"Hair", kHair},
        {"Eyes", Hex(0x1C1612)},
        {"Trousers", kTrousers},
        {"Boots", kBoots},
        {"TShirt", kTShirt},
        {"Print", Hex(0xE0782E)},
        {"Leather", kLeather},
        {"LeatherDark", kLeatherDark},
        {"Brass", Hex(0xC9A035)},
        {"Nylon", kNylon},
        {"NylonTrim", kNylonTrim},
        {"Rubber", kRubber},
        {"Visor", Hex(0xCFE6EE, 0.42f)},
        {"VisorFrame", kVisorFrame},
        {"GlassesFrame", kGlassesFrame},
        {"GlassesLens", Hex(0xD8ECF0, 0.5f)},
        {"Cap", kCap},
        {"ButtonPost", kSteelDark},
        {"ButtonFace", Rgba::White(), false, std::string_view(kLoadoutButtonTexture)},
        {"Chalk", Hex(0xF4F1EA)},
        {"HeatTint", Hex(0x9C7A4C)},
        {"Weld", Hex(0x7D848A)},
        {"Sparks", kSparkHot, false},
        {"Window", Hex(0xD9E6E2), false},
        {"Cardboard", Hex(0xB88A55)},
        {"RedPaint", Hex(0xB8402C)},
    };
    return recipes;
}

// Two keys are placeholders whose real texture name is worked out from the art facts; any other
// key is itself the registry name.
std::shared_ptr<const eng::Texture> TextureFor(std::string_view key) {
    eng::AssetRegistry& reg = eng::AssetRegistry::Current();
    ArtFacts facts = ArtFacts::Defaults();
    // Indexing discs[0] needs at least one disc in the facts.
    if (key == "disc")
        return reg.GetTexture(ItemSpriteName(LoadoutObjectType::GrinderDisc, facts.discs[0].id),
                              GS_CALLER);
    // Takes the last entry of grinderSpeeds, and back() needs that list not to be empty.
    if (key == "nameplate")
        return reg.GetTexture(NameplateTextureName(facts.grinderSpeeds.back()), GS_CALLER);
    return reg.GetTexture(key, GS_CALLER);
}

}  // namespace

MaterialBank& MaterialBank::Current() {
    if (eng::Engine* e = eng::Engine::CurrentOrNull()) {
        if (MaterialBank* b = e->Service<MaterialBank>()) return *b;
        auto made = std::make_shared<MaterialBank>();
        // The local shared_ptr ends with this call, so the bank must be handed to the engine
        // before a reference to it is returned.
        e->Provide<MaterialBank>(made);
        return *made;
    }
    // Shared by every call made without an engine; its materials stay until Clear or the end of
    // the program.
    static MaterialBank detached;
    return detached;
}

std::shared_ptr<eng::Material> MaterialBank::Get(std::string_view name) {
    // The map's std::less<> lets find take the string_view directly, without building a
    // std::string for each lookup.
    auto it = made_.find(name);
    if (it != made_.end()) return it->second;
    eng::Shader::RegisterBuiltins();
    // The scan doesn't stop at a match, so if two rows had the same name the later one would win.
    const Recipe* recipe = nullptr;
    for (const Recipe& r : Recipes())
        if (r.name == name) recipe = &r;
    std::shared_ptr<eng::Material> m;
    if (!recipe) {
        GS_LOG_HERE("no material '" + std::string(name) + "'; using magenta");
        m = eng::Material::Make(std::string(name), eng::Shader::kStandard, {1, 0, 1, 1});
    } else {
        m = eng::Material::Make(std::string(name),
                                recipe->lit ? eng::Shader::kStandard : eng::Shader::kUnlitColor,
                                recipe->color);
        // The texture is looked up only here, when the material is made; later calls return the
        // stored material with whatever texture it then has.
        if (!recipe->texture.empty()) m->mainTexture = TextureFor(recipe->texture);
    }
    // The magenta fallback is stored too, which is why an unknown name logs once and not on each
    // call. After Clear the next Get makes a new material, while holders of the old one keep it.
    made_.emplace(std::string(name), m);
    return m;
}

std::vector<std::string_view> MaterialBank::KnownNames() {
    std::vector<std::string_view> names;
    for (const Recipe& r : Recipes())
        names.push_back(r.name);
    return names;
}

std::shared_ptr<eng::Material> SharedMaterial(std::string_view name) {
    return MaterialBank::Current().Get(name);
}

}  // namespace art
