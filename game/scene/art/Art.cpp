// Registers the game's art. Pictures and sounds are jobs of an eng::JobList, made side by side
// on a few worker threads or a few a frame (each job filling only its own slot, the biggest
// started first), then registered
// on the calling thread in a fixed order, so the registry sees the same assets whatever the
// timing. Meshes and animation clips are quick and are made on the calling thread. The jobs
// make only what the generators know (fixed ids, the seven flags, the named sprites), so none
// of them writes a log line from a worker thread.

#include "game/scene/art/Art.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ArtSourcesHash.h"
#include "engine/assets/ArtCache.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Check.h"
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

// A job's result and whether it is there yet (set by the job last, read by the frame).
using Ready = std::shared_ptr<std::atomic<bool>>;

struct Picture {
    std::function<std::shared_ptr<eng::Texture>()> paint;
    float pixelsPerUnit = 100.0f;  // 0: a texture without a sprite (3D models)
    bool heavy = false;
    // The name and size it is painted at, known before: a placeholder stands in for it.
    std::string name;
    int width = 0, height = 0;
    bool splash = false;  // the splash shows it: made before the first frame
    std::string inputs;   // what else the painting reads, for the cache's key
    std::shared_ptr<eng::Texture> texture;
    std::string note;  // what the cache said, logged by the frame's thread
    bool fromCache = false;
    Ready ready = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<eng::Texture> placeholder;  // registered while it is being painted
};

std::vector<Picture> Pictures(const ArtFacts& facts) {
    std::vector<Picture> out;
    auto add = [&](std::function<std::shared_ptr<eng::Texture>()> paint, float ppu,
                   std::string name, int width, int height, bool heavy = false) {
        Picture p;
        p.paint = std::move(paint);
        p.pixelsPerUnit = ppu;
        p.heavy = heavy;
        p.name = std::move(name);
        p.width = width;
        p.height = height;
        out.push_back(std::move(p));
    };
    const int item = kItemPictureSize;
    auto itemName = [](LoadoutObjectType type, int32_t id) { return ItemSpriteName(type, id); };
    for (int32_t id : kApronIds)
        add([id] { return PaintApron(id); }, kItemPixelsPerUnit,
            itemName(LoadoutObjectType::EyeGear, id), item, item);
    for (int32_t id : kGloveIds)
        add([id] { return PaintGlove(id); }, kItemPixelsPerUnit,
            itemName(LoadoutObjectType::HandGear, id), item, item);
    for (int32_t id : kFaceIds)
        add([id] { return PaintFacePiece(id); }, kItemPixelsPerUnit,
            itemName(LoadoutObjectType::HeadGear, id), item, item);
    for (const DiscLabel& d : facts.discs) {
        add([d] { return PaintDisc(d); }, kItemPixelsPerUnit,
            itemName(LoadoutObjectType::GrinderDisc, d.id), item, item);
        out.back().inputs = std::to_string(d.rpm) + "/" + std::to_string(d.diameterMm);
    }
    for (int32_t id : kObjectIds)
        add([id] { return PaintGrindingObject(id); }, kItemPixelsPerUnit,
            itemName(LoadoutObjectType::GrindingObject, id), item, item);
    for (size_t step = 0; step < facts.grinderSpeeds.size(); ++step) {
        int32_t rpm = facts.grinderSpeeds[step];
        add([step, rpm] { return PaintGrinderSpeed(static_cast<int32_t>(step), rpm); },
            kItemPixelsPerUnit, itemName(LoadoutObjectType::Grinder, static_cast<int32_t>(step)),
            item, item);
        out.back().inputs = std::to_string(rpm);
    }
    for (int32_t id : kGripIds)
        add([id] { return PaintGrip(id); }, kItemPixelsPerUnit,
            itemName(LoadoutObjectType::Pose, id), item, item);
    for (const std::string& language : FlagNames())
        add([language] { return PaintFlag(language); }, static_cast<float>(kFlagWidth), language,
            kFlagWidth, kFlagHeight);
    for (std::string_view name : InterfaceSpriteNames()) {
        bool heavy = name == kSplashSprite || name == kSuccessSprite || name == kFaceBreakSprite ||
                     name == kHandBreakSprite;
        int w = 0, h = 0;
        InterfacePictureSize(name, w, h);
        add([name] { return PaintInterface(name); }, 100.0f, std::string(name), w, h, heavy);
        out.back().splash =
            name == kSplashSprite || name == kSplashTrackSprite || name == kSplashFillSprite;
    }
    for (int32_t rpm : facts.grinderSpeeds)
        add([rpm] { return PaintNameplate(rpm); }, 0.0f, NameplateTextureName(rpm), 256, 128);
    add([] { return PaintLoadoutButtonFace(); }, 0.0f, std::string(kLoadoutButtonTexture), 256,
        256);
    add([] { return PaintAdBanner(); }, 0.0f, std::string(kAdBannerTexture), 640, 100);
    add([] { return PaintAdCard(); }, 0.0f, std::string(kAdCardTexture), 480, 640);
    return out;
}

std::string KeyOf(const Picture& p) {
    return "picture/" + p.name + "/" + std::to_string(p.width) + "x" + std::to_string(p.height) +
           "/" + p.inputs;
}

// From the cache when it holds it whole, else painted (and kept there for the next run).
void Make(const eng::ArtCache& cache, Picture& p) {
    if (cache.On()) {
        auto t = std::make_shared<eng::Texture>();
        t->name = p.name;
        std::string why;
        const std::string key = KeyOf(p);
        switch (cache.LoadTexture(key, *t, why)) {
            case eng::ArtCache::Found::Hit:
                p.texture = std::move(t);
                p.fromCache = true;
                return;
            case eng::ArtCache::Found::Damaged:
                p.note = "'" + p.name + "' in the art cache " + why + "; painted again";
                break;
            case eng::ArtCache::Found::Missing:
            case eng::ArtCache::Found::Stale:
                break;  // a first run, or art that has changed since
        }
        p.texture = p.paint();
        if (!cache.StoreTexture(key, *p.texture, why))
            p.note += (p.note.empty() ? "" : "; ") + ("'" + p.name + "' not kept: " + why);
        return;
    }
    p.texture = p.paint();
}

void Queue(eng::JobList& batch, const eng::ArtCache& cache, std::vector<Picture>& pictures) {
    // The splash's own pictures first, so the first frame waits for them alone.
    for (int first = 1; first >= 0; --first)
        for (Picture& p : pictures)
            if (p.splash == (first == 1))
                batch.Add(
                    [&p, &cache] {
                        Make(cache, p);
                        p.ready->store(true, std::memory_order_release);
                    },
                    p.heavy || p.splash);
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
    std::string name;
    std::string inputs;
    std::shared_ptr<eng::AudioClip> clip;
    std::string note;
    bool fromCache = false;
    Ready ready = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<eng::AudioClip> placeholder;
};

std::vector<Sound> Sounds(const ArtFacts& facts) {
    std::vector<Sound> out;
    int32_t top = facts.grinderSpeeds.empty() ? 11500 : facts.grinderSpeeds.back();
    for (int32_t i = 0; i < static_cast<int32_t>(AudioList::NONE); ++i) {
        Sound s;
        s.make = [i, top] { return SynthesizeCue(static_cast<AudioList>(i), top); };
        s.name = CueClipName(static_cast<AudioList>(i));
        s.inputs = std::to_string(top);
        out.push_back(std::move(s));
    }
    for (int32_t rpm : facts.grinderSpeeds) {
        Sound s;
        s.make = [rpm] { return GrindingLoopClip(rpm); };
        s.name = GrindingLoopClipName(rpm);
        out.push_back(std::move(s));
    }
    return out;
}

void Make(const eng::ArtCache& cache, Sound& s) {
    if (cache.On()) {
        auto clip = std::make_shared<eng::AudioClip>();
        clip->name = s.name;
        std::string why;
        const std::string key = "sound/" + s.name + "/" + s.inputs;
        switch (cache.LoadClip(key, *clip, why)) {
            case eng::ArtCache::Found::Hit:
                s.clip = std::move(clip);
                s.fromCache = true;
                return;
            case eng::ArtCache::Found::Damaged:
                s.note = "'" + s.name + "' in the art cache " + why + "; made again";
                break;
            case eng::ArtCache::Found::Missing:
            case eng::ArtCache::Found::Stale:
                break;
        }
        s.clip = s.make();
        if (!cache.StoreClip(key, *s.clip, why))
            s.note += (s.note.empty() ? "" : "; ") + ("'" + s.name + "' not kept: " + why);
        return;
    }
    s.clip = s.make();
}

void Queue(eng::JobList& batch, const eng::ArtCache& cache, std::vector<Sound>& sounds) {
    for (Sound& s : sounds)
        batch.Add(
            [&s, &cache] {
                Make(cache, s);
                s.ready->store(true, std::memory_order_release);
            },
            true);
}

// Where a piece came from, and what the cache said of it, on the frame's thread (the jobs
// write no log line).
template <class Piece>
void NoteCache(Piece& piece, ArtJobs::CacheCounts& counts) {
    (piece.fromCache ? counts.hits : counts.made)++;
    if (piece.note.empty()) return;
    GS_LOG_HERE(piece.note);
    ++counts.notes;
    piece.note.clear();
}

void Register(eng::AssetRegistry& registry, std::vector<Sound>& sounds) {
    for (Sound& s : sounds)
        registry.AddAudioClip(s.clip->name, s.clip);
}

}  // namespace

void RegisterPictures(eng::AssetRegistry& registry, const ArtFacts& facts) {
    std::vector<Picture> pictures = Pictures(facts);
    eng::JobList batch;
    const eng::ArtCache none;
    Queue(batch, none, pictures);
    batch.RunAll();
    Register(registry, pictures);
}

void RegisterSounds(eng::AssetRegistry& registry, const ArtFacts& facts) {
    std::vector<Sound> sounds = Sounds(facts);
    eng::JobList batch;
    const eng::ArtCache none;
    Queue(batch, none, sounds);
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
    eng::ArtCache cache;
    std::vector<Picture> pictures;
    std::vector<Sound> sounds;
    CacheCounts counts;
    eng::JobList jobs;
    eng::AssetRegistry* early = nullptr;  // registered with placeholders (RegisterEarly)
    bool sized = false;                   // the pictures' names and sizes, never painted
    size_t collected = 0;
};

ArtJobs::ArtJobs(const ArtFacts& facts, eng::ArtCache cache, Paint paint)
    : state_(std::make_unique<State>()) {
    state_->cache = std::move(cache);
    state_->pictures = Pictures(facts);
    state_->sounds = Sounds(facts);
    state_->sized = paint == Paint::SizesOnly;
    if (!state_->sized) Queue(state_->jobs, state_->cache, state_->pictures);
    Queue(state_->jobs, state_->cache, state_->sounds);
}

uint64_t GeneratorVersion() {
    // Bump kFormat when the art's output changes in a way its sources' hash cannot see (a
    // library the painter uses); the build hashes the art's own sources.
    constexpr uint64_t kFormat = 1;
    return GS_ART_SOURCES_HASH ^ (kFormat * 0x9E3779B97F4A7C15ull);
}

const ArtJobs::CacheCounts& ArtJobs::Cache() const {
    return state_->counts;
}

ArtJobs::~ArtJobs() = default;

eng::JobList& ArtJobs::Jobs() {
    return state_->jobs;
}

void ArtJobs::Register(eng::AssetRegistry& registry) {
    if (state_->early) {
        GS_GUARD(state_->early == &registry, "the art went early into another registry");
        Finish();
        return;
    }
    state_->jobs.RunAll();  // whatever a front end left
    if (state_->sized) {
        for (Picture& p : state_->pictures) {
            p.texture = std::make_shared<eng::Texture>();
            p.texture->name = p.name;
            p.texture->width = p.width;
            p.texture->height = p.height;
        }
    } else {
        Count();
    }
    art::Register(registry, state_->pictures);
    RegisterMeshes(registry);
    art::Register(registry, state_->sounds);
    RegisterAnimations(registry);
}

void ArtJobs::Count() {
    for (Picture& p : state_->pictures)
        NoteCache(p, state_->counts);
    for (Sound& snd : state_->sounds)
        NoteCache(snd, state_->counts);
}

void ArtJobs::RegisterEarly(eng::AssetRegistry& registry) {
    GS_GUARD(!state_->early, "the art is registered already");
    GS_GUARD(!state_->sized, "pictures that are never painted come with Register");
    state_->early = &registry;
    for (Picture& p : state_->pictures) {
        auto t = std::make_shared<eng::Texture>();
        t->name = p.name;
        t->width = p.width;
        t->height = p.height;
        t->pending = true;
        t->dropPixelsOnUpload = true;  // only drawn, as in Register
        p.placeholder = t;
        registry.AddTexture(p.name, t);
        if (p.pixelsPerUnit > 0)
            registry.AddSprite(p.name, eng::Sprite::Make(p.name, t, p.pixelsPerUnit));
    }
    RegisterMeshes(registry);
    for (Sound& s : state_->sounds) {
        s.placeholder = std::make_shared<eng::AudioClip>();
        s.placeholder->name = s.name;
        registry.AddAudioClip(s.name, s.placeholder);
    }
    RegisterAnimations(registry);
    Collect();
}

void ArtJobs::WaitForSplash() {
    // The splash's pictures lead the job order: this thread takes those still unclaimed (all
    // of them without threads) and waits for the rest, starting nothing longer.
    size_t splash = 0;
    for (const Picture& p : state_->pictures)
        splash += p.splash;
    for (;;) {
        bool made = true;
        for (const Picture& p : state_->pictures)
            made = made && (!p.splash || p.ready->load(std::memory_order_acquire));
        if (made) break;
        if (state_->jobs.Claimed() < splash)
            state_->jobs.RunSome(1);
        else
            std::this_thread::yield();
    }
    Collect();
}

bool ArtJobs::Collect() {
    State& st = *state_;
    if (!st.early) return false;
    const size_t total = st.pictures.size() + st.sounds.size();
    if (st.collected == total) return true;
    for (Picture& p : st.pictures) {
        if (!p.placeholder || !p.ready->load(std::memory_order_acquire)) continue;
        eng::Texture& shown = *p.placeholder;
        const eng::Texture& made = *p.texture;
        if (made.name != shown.name || made.width != shown.width || made.height != shown.height)
            GS_LOG_HERE("'" + made.name + "' was painted at " + std::to_string(made.width) + "x" +
                        std::to_string(made.height) + ", not as '" + shown.name + "' at " +
                        std::to_string(shown.width) + "x" + std::to_string(shown.height) +
                        "; its sprite keeps the size it was made with");
        shown.width = made.width;
        shown.height = made.height;
        shown.smooth = made.smooth;
        shown.pixels = std::move(made.pixels);
        shown.pending = false;
        ++shown.revision;  // the renderer and the shown-picture check see it anew
        NoteCache(p, st.counts);
        p.placeholder.reset();
        p.texture.reset();
        ++st.collected;
    }
    for (Sound& s : st.sounds) {
        if (!s.placeholder || !s.ready->load(std::memory_order_acquire)) continue;
        s.placeholder->sampleRate = s.clip->sampleRate;
        s.placeholder->channels = s.clip->channels;
        s.placeholder->samples = std::move(s.clip->samples);
        NoteCache(s, st.counts);
        s.placeholder.reset();
        s.clip.reset();
        ++st.collected;
    }
    st.early->SetMade(total ? static_cast<float>(st.collected) / static_cast<float>(total) : 1.0f);
    return st.collected == total;
}

void ArtJobs::Finish() {
    state_->jobs.RunAll();
    Collect();
}

float ArtJobs::Made() const {
    const size_t total = state_->pictures.size() + state_->sounds.size();
    return total ? static_cast<float>(state_->collected) / static_cast<float>(total) : 1.0f;
}

void RegisterAll(eng::AssetRegistry& registry, const ArtFacts& facts) {
    ArtJobs art(facts);
    art.Register(registry);
}

}  // namespace art
