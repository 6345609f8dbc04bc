#pragma once
// Assets by name: meshes, textures, sprites, audio clips and animation clips, filled by the
// procedural generators at start-up and read by the scene builder. One registry per running
// engine (a service), so nothing leaks from one engine into the next.
//
// An unknown name never crashes: the lookup logs one line naming the caller and the name, and
// answers with a visible placeholder (a magenta box or texture, a short silent clip, an empty
// animation clip), so a missing asset shows on screen instead of taking the game down.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace eng {

class Engine;

class AssetRegistry {
  public:
    // The running engine's registry (made on first use); a registry of its own without an
    // engine, so tools and tests without a world can still call it.
    static AssetRegistry& Current();

    // Adding under a name already taken replaces the asset (a generator run twice).
    void AddMesh(std::string name, std::shared_ptr<const Mesh> mesh);
    void AddTexture(std::string name, std::shared_ptr<const Texture> texture);
    void AddSprite(std::string name, std::shared_ptr<const Sprite> sprite);
    void AddAudioClip(std::string name, std::shared_ptr<const AudioClip> clip);
    void AddAnimationClip(std::string name, std::shared_ptr<const AnimationClip> clip);

    // The share of the registered art that is made, 0 to 1: below 1 while a front end still
    // makes some of it behind the splash (whose bar shows it and waits for the whole).
    float Made() const { return made_; }
    void SetMade(float share) { made_ = share; }

    // The asset, or a placeholder with a log line naming `caller` (GS_CALLER:
    // "WorkerModel::Build").
    std::shared_ptr<const eng::Mesh> GetMesh(std::string_view name, std::string_view caller);
    std::shared_ptr<const eng::Texture> GetTexture(std::string_view name, std::string_view caller);
    std::shared_ptr<const eng::Sprite> GetSprite(std::string_view name, std::string_view caller);
    std::shared_ptr<const eng::AudioClip> GetAudioClip(std::string_view name,
                                                       std::string_view caller);
    std::shared_ptr<const eng::AnimationClip> GetAnimationClip(std::string_view name,
                                                               std::string_view caller);

    // Quiet lookups: null when absent (optional art, tests).
    std::shared_ptr<const eng::Mesh> FindMesh(std::string_view name) const;
    std::shared_ptr<const eng::Texture> FindTexture(std::string_view name) const;
    std::shared_ptr<const eng::Sprite> FindSprite(std::string_view name) const;
    std::shared_ptr<const eng::AudioClip> FindAudioClip(std::string_view name) const;
    std::shared_ptr<const eng::AnimationClip> FindAnimationClip(std::string_view name) const;

    // Names of one kind, sorted (contract tests, the asset listing).
    std::vector<std::string> MeshNames() const;
    std::vector<std::string> TextureNames() const;
    std::vector<std::string> SpriteNames() const;
    std::vector<std::string> AudioClipNames() const;
    std::vector<std::string> AnimationClipNames() const;

    // Every name that was asked for and missing, with its kind ("mesh 'Vice'"), in order.
    const std::vector<std::string>& Missing() const { return missing_; }

    void Clear();

    // The placeholders themselves (shared, made once per registry).
    std::shared_ptr<const eng::Mesh> PlaceholderMesh();
    std::shared_ptr<const eng::Texture> PlaceholderTexture();
    std::shared_ptr<const eng::Sprite> PlaceholderSprite();
    std::shared_ptr<const eng::AudioClip> PlaceholderAudioClip();
    std::shared_ptr<const eng::AnimationClip> PlaceholderAnimationClip();

  private:
    float made_ = 1.0f;
    template <class T>
    using Table = std::map<std::string, std::shared_ptr<const T>, std::less<>>;

    void NoteMissing(std::string_view kind, std::string_view name, std::string_view caller);

    Table<eng::Mesh> meshes_;
    Table<eng::Texture> textures_;
    Table<eng::Sprite> sprites_;
    Table<eng::AudioClip> audio_;
    Table<eng::AnimationClip> animations_;
    std::vector<std::string> missing_;

    std::shared_ptr<const eng::Mesh> placeholderMesh_;
    std::shared_ptr<const eng::Texture> placeholderTexture_;
    std::shared_ptr<const eng::Sprite> placeholderSprite_;
    std::shared_ptr<const eng::AudioClip> placeholderAudio_;
    std::shared_ptr<const eng::AnimationClip> placeholderAnimation_;
};

}  // namespace eng
