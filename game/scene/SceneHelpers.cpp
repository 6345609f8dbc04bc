// The small helpers the scene's area files share: shared paints, registry lookups with a
// stand-in, model parts, and the skinned labels, buttons and panels.

#include <map>
#include <tuple>

#include "engine/assets/AssetRegistry.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/audio/AudioManager.h"
#include "game/localization/LocalizedText.h"
#include "game/scene/AssetNames.h"
#include "game/scene/SceneParts.h"

namespace scene {

// Equal colours get the same material, so changing a returned material in place recolours every
// part painted with it. The table holds weak references: the parts own the material, and it is
// freed when the last of them lets go.
std::shared_ptr<eng::Material> Paint(eng::Rgba color) {
    // One material per colour while any part uses it.
    static std::map<std::tuple<float, float, float, float>, std::weak_ptr<eng::Material>> made;
    auto key = std::make_tuple(color.r, color.g, color.b, color.a);
    // The lookup adds an empty entry for a new colour, and lock() gives null both for that and for
    // a material already freed. Either way a fresh one is made below and replaces the entry.
    if (auto m = made[key].lock()) return m;
    auto m = eng::Material::Make("Paint", eng::Shader::kStandard, color);
    made[key] = m;
    return m;
}

// The fallback is an argument, so the caller has already built it even when the registry has the
// mesh.
std::shared_ptr<const eng::Mesh> MeshOr(std::string_view name,
                                        std::shared_ptr<const eng::Mesh> fallback) {
    if (auto m = eng::AssetRegistry::Current().FindMesh(name)) return m;
    return fallback;
}

// Null is an expected answer here: callers test it and keep their plain colours when there is no
// picture.
std::shared_ptr<const eng::Sprite> SpriteOrNull(std::string_view name) {
    return eng::AssetRegistry::Current().FindSprite(name);
}

std::shared_ptr<const eng::Sprite> SpriteNamed(std::string_view name, std::string_view caller) {
    return eng::AssetRegistry::Current().GetSprite(name, caller);
}

eng::Spawned Part(const eng::Parent& parent, std::string name,
                  std::shared_ptr<const eng::Mesh> mesh, eng::Rgba color, eng::Vec3 at,
                  eng::Vec3 euler, eng::Vec3 scale) {
    auto part = eng::Spawn(parent, std::move(name)).At(at).Rotate(euler).Scale(scale);
    // The setup captures this function's parameters by reference and moves the mesh out, so it has
    // to run inside Add and only once.
    part.Add<eng::MeshRenderer>([&](eng::MeshRenderer& r) {
        r.mesh = std::move(mesh);
        r.sharedMaterial = Paint(color);
    });
    return part;
}

eng::ui::Element LocalLabel(const eng::Parent& parent, std::string name, const char* key,
                            float size) {
    auto label = eng::ui::make::Label(parent, std::move(name), key, size).Color(look::kInk);
    label.Add<LocalizedText>([&](LocalizedText& t) { t.localizationKey = key; });
    return label;
}

namespace {
constexpr float kButtonInset = 20;
}  // namespace

// The key does double duty, as the caption the button starts with and as the key its label is
// localized by. The given size is only a start: the Done button, for one, chains another Size over
// it.
eng::ui::Element LocalButton(const eng::Parent& parent, std::string name, const char* key,
                             bool primary, eng::Vec2 size) {
    auto button = eng::ui::make::Button(parent, std::move(name), key, look::kButtonSize)
                      .Size(size)
                      .Color(primary ? look::kAccent : look::kQuiet);
    auto skin = SpriteOrNull(names::kButton);
    // With the picture, a primary button changes from the accent to the light colour, while a
    // secondary one stays quiet with or without it.
    if (skin) button.Sprite(skin).Color(primary ? look::kLight : look::kQuiet);
    eng::ui::Element label = button.Child("Label");
    // On the art's button the caption is light; on the plain stand-in dark on the accent.
    label.Color(skin || !primary ? look::kLight : look::kInk).Style(eng::ui::FontStyle::Bold);
    // Kept off the button's rounded edges: longer captions (German, Russian) wrap instead.
    label.Stretch({kButtonInset, 4}, {-kButtonInset, -4});
    label.Add<LocalizedText>([&](LocalizedText& t) { t.localizationKey = key; });
    ClickSound(button);
    return button;
}

eng::ui::Element SkinPanel(const eng::Parent& parent, std::string name, bool light) {
    auto panel = eng::ui::make::Panel(parent, std::move(name), light ? look::kPaper : look::kPanel);
    if (auto skin = SpriteOrNull(light ? names::kPanelLight : names::kPanelDark))
        panel.Sprite(skin).Color(look::kLight);
    return panel;
}

// LocalButton already calls this, so only buttons made directly, like the paging arrows, need
// their own call. An element without a Button is passed over.
void ClickSound(const eng::ui::Element& button) {
    if (auto* b = button.Get<eng::ui::Button>())
        b->OnClick.Add([] {
            // Looked up at each click rather than when the button is built, so the screens can be
            // built before there is an audio manager; without one the click is silent.
            if (AudioManager* audio = AudioManager::Instance())
                audio->PlayOneShot(AudioList::BUTTONCLICK);
        });
}

}  // namespace scene
