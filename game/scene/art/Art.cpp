// Registers the game's art. Pictures and sounds are jobs of an eng::JobList, made side by side
// on a few worker threads or a few a frame (each job filling only its own slot, the biggest
// started first), then registered
// on the calling thread in a fixed order, so the registry sees the same assets whatever the
// timing. Meshes and animation clips are quick and are made on the calling thread. The jobs
// make only what the generators know (fixed ids, the seven flags, the named sprites), so none
// of them writes a log line from a worker thread.

#include "game/scene/art/Art.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/sched/JobList.h"
#include "game/scene/art/AssetNames.h"
#include "game/scene/art/GrinderModel.h"
#include "game/scene/art/GripRigs.h"
#include "game/scene/art/HandModels.h"
#include "game/scene/art/Pictures.h"
#include "game/scene/art/Sounds.h"
#include "game/scene/art/WorkerModel.h"
#include "game/scene/art/WorkshopModel.h"

namespace art {

namespace {

// Pixels per world unit of the item pictures: one unit across on a carousel.
constexpr float kItemPixelsPerUnit = static_cast<float>(kItemPictureSize);

struct Picture {
    std::function<std::shared_ptr<eng::Texture>()> paint;
    float pixelsPerUnit = 100.0f;  // 0: a texture without a sprite (3D models)
    bool heavy = false;
    std::shared_ptr<eng::Texture> texture;
};

std::vector<Picture> Pictures(const ArtFacts& facts) {
    std::vector<Picture> out;
    auto add = [&](std::function<std::shared_ptr<eng::Texture>()> paint, float ppu,
                   bool heavy = false) {
        out.push_back({std::move(paint), ppu, heavy, nullptr});
    };
    for (int32_t id : kApronIds)
        add([id] { return PaintApron(id); }, kItemPixelsPerUnit);
    for (int32_t id : kGloveIds)
        add([id] { return PaintGlove(id); }, kItemPixelsPerUnit);
    for (int32_t id : kFaceIds)
        add([id] { return PaintFacePiece(id); }, kItemPixelsPerUnit);
    for (const DiscLabel& d : facts.discs)
        add([d] { return PaintDisc(d); }, kItemPixelsPerUnit);
    for (int32_t id : kObjectIds)
        add([id] { return PaintGrindingObject(id); }, kItemPixelsPerUnit);
    for (size_t step = 0; step < facts.grinderSpeeds.size(); ++step) {
        int32_t rpm = facts.grinderSpeeds[step];
        add([step, rpm] { return PaintGrinderSpeed(static_cast<int32_t>(step), rpm); },
            kItemPixelsPerUnit);
    }
    for (int32_t id : kGripIds)
        add([id] { return PaintGrip(id); }, kItemPixelsPerUnit);
    for (const std::string& language : FlagNames())
        add([language] { return PaintFlag(language); }, static_cast<float>(kFlagWidth));
    for (std::string_view name : InterfaceSpriteNames()) {
        bool heavy = name == kSplashSprite || name == kSuccessSprite || name == kFaceBreakSprite ||
                     name == kHandBreakSprite;
        add([name] { return PaintInterface(name); }, 100.0f, heavy);
    }
    for (int32_t rpm : facts.grinderSpeeds)
        add([rpm] { return PaintNameplate(rpm); }, 0.0f);
    add([] { return PaintLoadoutButtonFace(); }, 0.0f);
    add([] { return PaintAdBanner(); }, 0.0f);
    add([] { return PaintAdCard(); }, 0.0f);
    return out;
}

void Queue(eng::JobList& batch, std::vector<Picture>& pictures) {
    for (Picture& p : pictures)
        batch.Add([&p] { p.texture = p.paint(); }, p.heavy);
}

void Register(eng::AssetRegistry& registry, std::vector<Picture>& pictures) {
    for (Picture& p : pictures) {
        std::string name = p.texture->name;
        // Only drawn: a window's renderer may let the pixels go once they are on the GPU.
        p.texture->dropPixelsOnUpload = true;
        registry.AddTexture(name, p.texture);
        if (p.pixelsPerUnit > 0)
            registry.AddSprite(name, eng::Sprite::Make(name, p.texture, p.pixelsPerUnit));
    }
}

struct Sound {
    std::function<std::shared_ptr<eng::AudioClip>()> make;
    std::shared_ptr<eng::AudioClip> clip;
};

std::vector<Sound> Sounds(const ArtFacts& facts) {
    std::vector<Sound> out;
    int32_t top = facts.grinderSpeeds.empty() ? 11500 : facts.grinderSpeeds.back();
    for (int32_t i = 0; i < static_cast<int32_t>(AudioList::NONE); ++i)
        out.push_back({[i, top] { return SynthesizeCue(static_cast<AudioList>(i), top); }, {}});
    for (int32_t rpm : facts.grinderSpeeds)
        out.push_back({[rpm] { return GrindingLoopClip(rpm); }, {}});
    return out;
}

void Queue(eng::JobList& batch, std::vector<Sound>& sounds) {
    for (Sound& s : sounds)
        batch.Add([&s] { s.clip = s.make(); }, true);
}

void Register(eng::AssetRegistry& registry, std::vector<Sound>& sounds) {
    for (Sound& s : sounds)
        registry.AddAudioClip(s.clip->name, s.clip);
}

}  // namespace

void RegisterPictures(eng::AssetRegistry& registry, const ArtFacts& facts) {
    std::vector<Picture> pictures = Pictures(facts);
    eng::JobList batch;
    Queue(batch, pictures);
    batch.RunAll();
    Register(registry, pictures);
}

void RegisterSounds(eng::AssetRegistry& registry, const ArtFacts& facts) {
    std::vector<Sound> sounds = Sounds(facts);
    eng::JobList batch;
    Queue(batch, sounds);
    batch.RunAll();
    Register(registry, sounds);
}

void RegisterMeshes(eng::AssetRegistry& registry) {
    RegisterHandMeshes(registry);
    RegisterGrinderMeshes(registry);
    RegisterWorkerMeshes(registry);
    RegisterWorkshopMeshes(registry);
}

void RegisterAnimations(eng::AssetRegistry& registry) {
    RegisterGripAnimations(registry);
}

void RegisterAll(eng::AssetRegistry& registry) {
    RegisterAll(registry, ArtFacts::Defaults());
}

struct ArtJobs::State {
    std::vector<Picture> pictures;
    std::vector<Sound> sounds;
    eng::JobList jobs;
};

ArtJobs::ArtJobs(const ArtFacts& facts) : state_(std::make_unique<State>()) {
    state_->pictures = Pictures(facts);
    state_->sounds = Sounds(facts);
    Queue(state_->jobs, state_->pictures);
    Queue(state_->jobs, state_->sounds);
}

ArtJobs::~ArtJobs() = default;

eng::JobList& ArtJobs::Jobs() {
    return state_->jobs;
}

void ArtJobs::Register(eng::AssetRegistry& registry) {
    state_->jobs.RunAll();  // whatever a front end left
    art::Register(registry, state_->pictures);
    RegisterMeshes(registry);
    art::Register(registry, state_->sounds);
    RegisterAnimations(registry);
}

void RegisterAll(eng::AssetRegistry& registry, const ArtFacts& facts) {
    ArtJobs art(facts);
    art.Register(registry);
}

}  // namespace art
