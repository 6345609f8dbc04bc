// Per-frame cost of the loadout carousels: six rings of item displays laid out every frame
// (orthographic depth scale, arc-length spacing), idle and while their controllers keep
// turning them. A steady-state frame must allocate nothing; the program fails if one does.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/HitBox.h"
#include "engine/render/Camera.h"
#include "game/carousel/CarouselLayoutGroup.h"
#include "game/carousel/CarouselLayoutScrollController.h"

namespace {

constexpr int kCarousels = 6;

std::vector<CarouselLayoutScrollController*> BuildCarousels(eng::Engine& engine, int items) {
    eng::Scene& scene = engine.scene();
    eng::BuildScope build(scene);
    auto* cam = scene.CreateObject("Camera")->Add<eng::Camera>();
    cam->projection = eng::CameraProjection::Orthographic;
    cam->transform().localPosition = {0, 0, -10};
    auto* area = scene.CreateObject("TouchArea")->Add<eng::HitBox>();
    std::vector<CarouselLayoutScrollController*> controllers;
    for (int c = 0; c < kCarousels; ++c) {
        eng::SceneObject* root = scene.CreateObject("Carousel" + std::to_string(c));
        root->transform().localPosition = {static_cast<float>(c) * 3 - 7.5f, 0, 0};
        auto* group = root->Add<CarouselLayoutGroup>();
        group->spacingMethod = CarouselLayoutSpacing::BasedOnArcLength;
        group->arcLengthSpacing = 200;
        group->projectionMethod = CarouselLayoutProjection::Orthographic;
        group->axis = {0, 1, 0};
        group->direction = {0, 0, 1};
        for (int i = 0; i < items; ++i)
            scene.CreateObject("Item" + std::to_string(i), &root->transform());
        auto* ctl = root->Add<CarouselLayoutScrollController>();
        ctl->carousel = group;
        ctl->touchableArea = area;
        ctl->fixedMovementDuration = 0.3f;
        ctl->snappingDuration = 0.2f;
        controllers.push_back(ctl);
    }
    return controllers;
}

void Frames(eng::Engine& engine, int n) {
    eng::InputFrame input;
    for (int i = 0; i < n; ++i)
        engine.Frame(1.0f / 60.0f, input);
}

void BM_CarouselLayoutFrame(benchmark::State& state) {
    eng::Engine engine;
    BuildCarousels(engine, static_cast<int>(state.range(0)));
    Frames(engine, 3);
    benchsupport::AllocMeter meter;
    for (auto _ : state) {
        meter.Begin();
        Frames(engine, 1);
        meter.End();
    }
    benchsupport::ExpectNoAllocations(state, meter.Made(), "carousel layout");
    state.SetItemsProcessed(state.iterations() * kCarousels * state.range(0));
}
BENCHMARK(BM_CarouselLayoutFrame)->Arg(4)->Arg(7)->Arg(64);

// Every ring turns a slot now and then, as the arrow buttons do, so movements start, snap and
// finish all the time. There is no audio manager here: the spin cue's channel is measured with
// the audio code.
void BM_CarouselTurningFrame(benchmark::State& state) {
    eng::Engine engine;
    auto controllers = BuildCarousels(engine, 7);
    int finished = 0;
    for (auto* ctl : controllers)
        ctl->OnValueChanged.Add([&finished] { ++finished; });
    int frame = 0;
    auto step = [&] {
        if (++frame % 40 == 0)
            for (size_t i = 0; i < controllers.size(); ++i)
                controllers[i]->MoveFixedIndexes(i % 2 ? 1 : -1);
        Frames(engine, 1);
    };
    for (int i = 0; i < 120; ++i)
        step();  // warm the sequence pool
    benchsupport::AllocMeter meter;
    for (auto _ : state) {
        meter.Begin();
        step();
        meter.End();
    }
    benchsupport::ExpectNoAllocations(state, meter.Made(), "carousel movements");
    benchmark::DoNotOptimize(finished);
}
BENCHMARK(BM_CarouselTurningFrame);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunBenchmarks(argc, argv);
}
