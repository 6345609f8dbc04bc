#pragma once
// The one entry of the game's art: paints every picture, builds every mesh, synthesises every
// sound and keys every animation clip, and registers them by name (AssetNames.h) in the
// engine's asset registry. The scene calls RegisterAll once before it builds anything, with the
// loaded catalogue's facts so the disc labels, nameplates and grinding loops match the rules.
//
// The model builders (WorkerModel.h, WorkshopModel.h, GrinderModel.h, GripRigs.h) then take
// their meshes from the registry; a builder run without registered art gets the registry's
// placeholders and its log lines.

#include <memory>

#include "engine/assets/ArtCache.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/sched/JobList.h"
#include "game/scene/art/ArtFacts.h"

namespace art {

// Everything, for the designer's catalogue (ArtFacts::Defaults()).
void RegisterAll(eng::AssetRegistry& registry);
void RegisterAll(eng::AssetRegistry& registry, const ArtFacts& facts);

// The same in two halves, for a front end that must not block a frame: the pictures and
// sounds as jobs (Jobs: run them all at once, or a few a frame behind the splash's bar), then
// Register, which runs any job left and registers everything as RegisterAll does.
//
// Or behind the splash: RegisterEarly registers everything at once, each picture and sound
// still being made as a placeholder of its final name and size (an eng::Texture marked pending, a
// clip without samples); the jobs go on in the background (Jobs().Start(), or a few a frame; the
// splash's pictures first, which WaitForSplash waits for before the first frame), and Collect, once
// a frame on the frame's thread, moves what they made into the placeholders and sets the registry's
// Made share. The pixels and samples end up the same as RegisterAll's.
class ArtJobs {
  public:
    // With a cache that is on, each piece comes from it when it holds it whole, and is stored
    // there once made. SizesOnly, for a run that draws nothing (the headless runner): each
    // picture is registered under its name at its size without pixels, and only the sounds
    // (whose lengths time the cues) are made.
    enum class Paint { Pictures, SizesOnly };
    explicit ArtJobs(const ArtFacts& facts, eng::ArtCache cache = {},
                     Paint paint = Paint::Pictures);
    ~ArtJobs();
    ArtJobs(const ArtJobs&) = delete;
    ArtJobs& operator=(const ArtJobs&) = delete;
    eng::JobList& Jobs();
    // After RegisterEarly: Finish into the same registry.
    void Register(eng::AssetRegistry& registry);

    void RegisterEarly(eng::AssetRegistry& registry);
    // Until the splash's own pictures are made and collected (before the first frame draws).
    void WaitForSplash();
    // True once every placeholder has its pixels or samples (false before RegisterEarly).
    bool Collect();
    // Runs what is left, here, and collects it.
    void Finish();
    // The share collected, 0 to 1.
    float Made() const;

    // Pieces registered so far: from the cache, made, and the cache's log lines (damaged
    // files, files that could not be written).
    struct CacheCounts {
        size_t hits = 0, made = 0, notes = 0;
    };
    const CacheCounts& Cache() const;

  private:
    void Count();
    struct State;
    std::unique_ptr<State> state_;
};

// The generator's version the art cache stamps its files with: any change to the art's
// sources changes it.
uint64_t GeneratorVersion();

// The parts, for tools and tests that need only some. Sounds: every cue of AudioList (the
// grinder's at the top speed) and a grinding loop per speed (Sounds.h).
void RegisterPictures(eng::AssetRegistry& registry, const ArtFacts& facts);
void RegisterMeshes(eng::AssetRegistry& registry);
void RegisterSounds(eng::AssetRegistry& registry, const ArtFacts& facts);
void RegisterAnimations(eng::AssetRegistry& registry);

}  // namespace art
