#pragma once
// The one entry of the game's art: paints every picture, builds every mesh, synthesises every
// sound and keys every animation clip, and registers them by name (AssetNames.h) in the
// engine's asset registry. The scene calls RegisterAll once before it builds anything, with the
// loaded catalogue's facts so the disc labels, nameplates and grinding loops match the rules.
//
// The model builders (WorkerModel.h, WorkshopModel.h, GrinderModel.h, GripRigs.h) then take
// their meshes from the registry; a builder run without registered art gets the registry's
// placeholders and its log lines.

#include "engine/assets/AssetRegistry.h"
#include "game/scene/art/ArtFacts.h"

namespace art {

// Everything, for the designer's catalogue (ArtFacts::Defaults()).
void RegisterAll(eng::AssetRegistry& registry);
void RegisterAll(eng::AssetRegistry& registry, const ArtFacts& facts);

// The parts, for tools and tests that need only some. Sounds: every cue of AudioList (the
// grinder's at the top speed) and a grinding loop per speed (Sounds.h).
void RegisterPictures(eng::AssetRegistry& registry, const ArtFacts& facts);
void RegisterMeshes(eng::AssetRegistry& registry);
void RegisterSounds(eng::AssetRegistry& registry, const ArtFacts& facts);
void RegisterAnimations(eng::AssetRegistry& registry);

}  // namespace art
