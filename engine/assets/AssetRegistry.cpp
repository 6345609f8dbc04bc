/*
 * Holds one table per kind of asset and answers lookups by name. Adding goes through Put, while
 * the Get and Find methods share Lookup: Find hands back its null as it is, but Get turns a null
 * into a log line and the placeholder of that kind. Placeholders are built when first needed and
 * then kept, so even a Get can change the registry, and nothing here takes a lock.
 */
#include "engine/assets/AssetRegistry.h"

#include <algorithm>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

// The engine's own registry comes first. When it has none, a new one is handed to the engine as a
// service, so the next call finds the same one. The returned reference relies on the engine
// keeping its share, as `made` ends with this call.
AssetRegistry& AssetRegistry::Current() {
    if (Engine* e = Engine::CurrentOrNull()) {
        if (AssetRegistry* r = e->Service<AssetRegistry>()) return *r;
        auto made = std::make_shared<AssetRegistry>();
        e->Provide<AssetRegistry>(made);
        return *made;
    }
    // One object for the whole process, shared by every call made without an engine: what one such
    // call adds, the later ones see until Clear.
    static AssetRegistry detached;
    return detached;
}

namespace {
// A null asset is refused before the table is touched, so an entry already under that name stays.
// It also means a null from Lookup can only say the name is absent.
template <class Map, class T>
void Put(Map& table, std::string name, std::shared_ptr<const T> asset) {
    if (!asset) {
        GS_LOG_HERE("'" + name + "' has no asset; not added");
        return;
    }
    // The asset replaced is freed only when its last holder lets go, so a caller that fetched it
    // earlier still has a valid one.
    table[std::move(name)] = std::move(asset);
}

// The tables compare with std::less<>, which lets find take a string_view without building a
// std::string for each lookup. The result is a share of its own, so it outlives a later Clear or
// replacement.
template <class Map>
auto Lookup(const Map& table, std::string_view name) -> typename Map::mapped_type {
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

// Copies the names, so the list stays valid, though not up to date, when assets are added or
// cleared afterwards.
template <class Map>
std::vector<std::string> Names(const Map& table) {
    std::vector<std::string> names;
    names.reserve(table.size());
    for (const auto& [name, asset] : table)
        names.push_back(name);
    return names;  // std::map keeps them sorted
}

}  // namespace

void AssetRegistry::AddMesh(std::string name, std::shared_ptr<const eng::Mesh> mesh) {
    Put(meshes_, std::move(name), std::move(mesh));
}
void AssetRegistry::AddTexture(std::string name, std::shared_ptr<const eng::Texture> texture) {
    Put(textures_, std::move(name), std::move(texture));
}
void AssetRegistry::AddSprite(std::string name, std::shared_ptr<const eng::Sprite> sprite) {
    Put(sprites_, std::move(name), std::move(sprite));
}
void AssetRegistry::AddAudioClip(std::string name, std::shared_ptr<const eng::AudioClip> clip) {
    Put(audio_, std::move(name), std::move(clip));
}
void AssetRegistry::AddAnimationClip(std::string name,
                                     std::shared_ptr<const eng::AnimationClip> clip) {
    Put(animations_, std::move(name), std::move(clip));
}

// The entry is made of kind and name only. A second caller missing the same mesh is therefore not
// logged, while a texture of that name gets its own line. The search is linear, which suits a list
// holding each missing name once.
void AssetRegistry::NoteMissing(std::string_view kind, std::string_view name,
                                std::string_view caller) {
    std::string what = std::string(kind) + " '" + std::string(name) + "'";
    // One line per missing name, so a caller asking every frame does not flood the log.
    if (std::find(missing_.begin(), missing_.end(), what) != missing_.end()) return;
    missing_.push_back(what);
    Log(std::string(caller) + "(): no " + what + "; using a placeholder");
}

// Never returns null. The name is looked up afresh each time, so a mesh added after a miss is
// found by the next call, but a caller that kept the placeholder goes on holding it.
std::shared_ptr<const eng::Mesh> AssetRegistry::GetMesh(std::string_view name,
                                                        std::string_view caller) {
    if (auto m = Lookup(meshes_, name)) return m;
    NoteMissing("mesh", name, caller);
    return PlaceholderMesh();
}
std::shared_ptr<const eng::Texture> AssetRegistry::GetTexture(std::string_view name,
                                                              std::string_view caller) {
    if (auto t = Lookup(textures_, name)) return t;
    NoteMissing("texture", name, caller);
    return PlaceholderTexture();
}
std::shared_ptr<const eng::Sprite> AssetRegistry::GetSprite(std::string_view name,
                                                            std::string_view caller) {
    if (auto s = Lookup(sprites_, name)) return s;
    NoteMissing("sprite", name, caller);
    // Built straight from the placeholder texture and not through GetTexture, so a missing sprite
    // logs one line and not a second for a texture.
    return PlaceholderSprite();
}
std::shared_ptr<const eng::AudioClip> AssetRegistry::GetAudioClip(std::string_view name,
                                                                  std::string_view caller) {
    if (auto c = Lookup(audio_, name)) return c;
    NoteMissing("audio clip", name, caller);
    return PlaceholderAudioClip();
}
std::shared_ptr<const eng::AnimationClip> AssetRegistry::GetAnimationClip(std::string_view name,
                                                                          std::string_view caller) {
    if (auto c = Lookup(animations_, name)) return c;
    NoteMissing("animation clip", name, caller);
    return PlaceholderAnimationClip();
}

// Being const, the Find methods cannot add to the missing list or build a placeholder.
std::shared_ptr<const eng::Mesh> AssetRegistry::FindMesh(std::string_view name) const {
    return Lookup(meshes_, name);
}
std::shared_ptr<const eng::Texture> AssetRegistry::FindTexture(std::string_view name) const {
    return Lookup(textures_, name);
}
std::shared_ptr<const eng::Sprite> AssetRegistry::FindSprite(std::string_view name) const {
    return Lookup(sprites_, name);
}
std::shared_ptr<const eng::AudioClip> AssetRegistry::FindAudioClip(std::string_view name) const {
    return Lookup(audio_, name);
}
std::shared_ptr<const eng::AnimationClip> AssetRegistry::FindAnimationClip(
    std::string_view name) const {
    return Lookup(animations_, name);
}

std::vector<std::string> AssetRegistry::MeshNames() const {
    return Names(meshes_);
}
std::vector<std::string> AssetRegistry::TextureNames() const {
    return Names(textures_);
}
std::vector<std::string> AssetRegistry::SpriteNames() const {
    return Names(sprites_);
}
std::vector<std::string> AssetRegistry::AudioClipNames() const {
    return Names(audio_);
}
std::vector<std::string> AssetRegistry::AnimationClipNames() const {
    return Names(animations_);
}

// Emptying the missing list as well means a name still absent is logged once more. The
// placeholders and the made share are kept, and assets held elsewhere live on.
void AssetRegistry::Clear() {
    meshes_.clear();
    textures_.clear();
    sprites_.clear();
    audio_.clear();
    animations_.clear();
    missing_.clear();
}

std::shared_ptr<const eng::Mesh> AssetRegistry::PlaceholderMesh() {
    if (!placeholderMesh_) {
        auto box = eng::Mesh::Box({0.2f, 0.2f, 0.2f});
        // Named while the pointer still allows changes; once stored it is const, as all callers
        // share the one box.
        box->name = "Placeholder";
        placeholderMesh_ = box;
    }
    return placeholderMesh_;
}
std::shared_ptr<const eng::Texture> AssetRegistry::PlaceholderTexture() {
    if (!placeholderTexture_) {
        // A checker of magenta and black reads as "missing" at any size.
        auto t = std::make_shared<eng::Texture>();
        t->name = "Placeholder";
        t->width = t->height = 8;
        t->smooth = false;
        // Four bytes for each of 64 pixels, 256 in all.
        t->pixels.resize(8 * 8 * 4);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Halving the coordinates makes squares of 2 by 2 pixels, four to a side. Pixel
                // (0,0) sums to 0 and is magenta, (2,0) sums to 1 and is black, (2,2) sums to 2
                // and is magenta again.
                bool on = ((x / 2) + (y / 2)) % 2 == 0;
                // Rows follow one another without gaps: x 3, y 1 is pixel 11, at byte 44.
                uint8_t* p = &t->pixels[static_cast<size_t>((y * 8 + x) * 4)];
                p[0] = on ? 255 : 0;
                p[1] = 0;
                p[2] = on ? 255 : 0;
                p[3] = 255;
            }
        placeholderTexture_ = t;
    }
    return placeholderTexture_;
}
// Also makes the placeholder texture when that does not exist yet, and shares it.
std::shared_ptr<const eng::Sprite> AssetRegistry::PlaceholderSprite() {
    if (!placeholderSprite_)
        placeholderSprite_ = eng::Sprite::Make("Placeholder", PlaceholderTexture(), 8.0f);
    return placeholderSprite_;
}
std::shared_ptr<const eng::AudioClip> AssetRegistry::PlaceholderAudioClip() {
    // Silence defaults to 8000 samples a second, so this is about 800 frames.
    if (!placeholderAudio_) placeholderAudio_ = eng::AudioClip::Silence("Placeholder", 0.1f);
    return placeholderAudio_;
}
std::shared_ptr<const eng::AnimationClip> AssetRegistry::PlaceholderAnimationClip() {
    if (!placeholderAnimation_) {
        // Only the name is set; the rest keeps the defaults of an AnimationClip.
        auto c = std::make_shared<eng::AnimationClip>();
        c->name = "Placeholder";
        placeholderAnimation_ = c;
    }
    return placeholderAnimation_;
}

}  // namespace eng
