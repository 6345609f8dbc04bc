// How long the art takes to make at start-up: every picture, mesh, sound and animation clip
// (art::RegisterAll), and its parts. The goal is well under 200 ms for the whole in a Release
// build, so the splash screen is not kept waiting.

#include <benchmark/benchmark.h>

#include "engine/assets/AssetRegistry.h"
#include "game/scene/art/Art.h"
#include "game/scene/art/Sounds.h"

namespace {

void BM_RegisterAll(benchmark::State& state) {
    for (auto _ : state) {
        eng::AssetRegistry registry;
        art::RegisterAll(registry);
        benchmark::DoNotOptimize(registry.SpriteNames().size());
    }
}
BENCHMARK(BM_RegisterAll)->Unit(benchmark::kMillisecond);

void BM_RegisterPictures(benchmark::State& state) {
    for (auto _ : state) {
        eng::AssetRegistry registry;
        art::RegisterPictures(registry, art::ArtFacts::Defaults());
    }
}
BENCHMARK(BM_RegisterPictures)->Unit(benchmark::kMillisecond);

void BM_RegisterMeshes(benchmark::State& state) {
    for (auto _ : state) {
        eng::AssetRegistry registry;
        art::RegisterMeshes(registry);
    }
}
BENCHMARK(BM_RegisterMeshes)->Unit(benchmark::kMillisecond);

void BM_RegisterSounds(benchmark::State& state) {
    for (auto _ : state) {
        eng::AssetRegistry registry;
        art::RegisterSounds(registry, art::ArtFacts::Defaults());
    }
}
BENCHMARK(BM_RegisterSounds)->Unit(benchmark::kMillisecond);

// Made again when the player changes the grinder speed to one without a loop yet.
void BM_GrindingLoopClip(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(art::GrindingLoopClip(9500));
}
BENCHMARK(BM_GrindingLoopClip)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
