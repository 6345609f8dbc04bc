// Per-frame cost of the scene systems: sparks, animators and ray casts. Each benchmark also
// checks that a steady-state frame allocates nothing; the program fails if one does.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "AllocCounter.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/HitBox.h"
#include "engine/physics/WorldHits.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SceneSystems.h"

namespace {

// Steps the engine by `n` frames of a fixed 1/60 s with one default input, so a warm-up of 120
// frames is two simulated seconds however long it takes to run.
void Frames(eng::Engine& engine, int n) {
    eng::InputFrame input;
    for (int i = 0; i < n; ++i)
        engine.Frame(1.0f / 60.0f, input);
}

void BM_SparksFrame(benchmark::State& state) {
    eng::Engine engine;
    eng::InstallSceneSystems(engine);
    for (int i = 0; i < state.range(0); ++i) {
        auto* e = engine.scene().CreateObject("Sparks")->Add<eng::ParticleEmitter>();
        e->rate = 600;
        e->maxParticles = 256;
    }
    Frames(engine, 120);  // fill up to the steady state
    // Opened only after the warm-up, so what the set-up and the filling frames allocate is not
    // counted. The one scope spans the whole loop.
    benchsupport::AllocScope scope;
    for (auto _ : state)
        Frames(engine, 1);
    benchsupport::ExpectNoAllocations(state, scope.Made(), "sparks");
}
BENCHMARK(BM_SparksFrame)->Arg(1)->Arg(16);

void BM_AnimatorsFrame(benchmark::State& state) {
    eng::Engine engine;
    eng::InstallSceneSystems(engine);
    auto clip = std::make_shared<eng::AnimationClip>();
    // The paths mirror the A, B, C chain of children built under each model below; renaming one
    // side means renaming the other.
    for (const char* path : {"A", "A/B", "A/B/C"})
        for (int k = 0; k <= 8; ++k) {
            // Nine keys an eighth of a second apart, from 0 to 1: k = 4 gives t = 0.5, a position
            // of (0.5, 0, 0) and a turn of 45 degrees about Y.
            float t = static_cast<float>(k) * 0.125f;
            clip->AddPosition(path, t, {t, 0, 0});
            clip->AddRotation(path, t, eng::Quat::AngleAxis(t * 90, {0, 1, 0}));
        }
    // One graph and one clip serve all the animators, and both states play that same clip.
    auto controller = std::make_shared<eng::AnimationGraph>();
    controller->AddState("Loop", 1, true, clip);
    controller->AddState("Other", 1, true, clip);
    std::vector<eng::Animator*> animators;
    for (int i = 0; i < state.range(0); ++i) {
        eng::SceneObject* root = engine.scene().CreateObject("Model");
        eng::SceneObject* a = engine.scene().CreateObject("A", &root->transform());
        eng::SceneObject* b = engine.scene().CreateObject("B", &a->transform());
        engine.scene().CreateObject("C", &b->transform());
        auto* anim = root->Add<eng::Animator>();
        anim->controller = controller;
        animators.push_back(anim);
    }
    Frames(engine, 10);
    benchsupport::AllocScope scope;
    int frame = 0;
    for (auto _ : state) {
        // The target alternates: frame 30 fades to "Other", 60 to "Loop", 90 to "Other" again. The
        // ten warm-up frames start no fade, so even the first one falls inside the counted scope.
        if (++frame % 30 == 0)  // cross-fades now and then, as the game does
            for (auto* anim : animators)
                anim->CrossFade(frame % 60 ? "Other" : "Loop", 0.4f);
        Frames(engine, 1);
    }
    benchsupport::ExpectNoAllocations(state, scope.Made(), "animators");
}
BENCHMARK(BM_AnimatorsFrame)->Arg(1)->Arg(64);

void BM_SceneRaycast(benchmark::State& state) {
    eng::Engine engine;
    for (int i = 0; i < state.range(0); ++i) {
        auto* box = engine.scene().CreateObject("Box")->Add<eng::HitBox>();
        // A grid 20 boxes wide at z = 10, filled row by row; the row needs the integer division.
        // Box 45 lands at (-5, -8, 10), and box 210 at (0, 0, 10), nearest to the ray's line.
        box->transform().localPosition = {static_cast<float>(i % 20) - 10,
                                          static_cast<float>(i / 20) - 10, 10};
        // Box i is turned by i degrees, so almost none is aligned with the axes.
        box->transform().SetLocalEulerAngles({0, static_cast<float>(i), 0});
    }
    eng::Ray ray = eng::Ray::Make({0.3f, 0.2f, 0}, {0, 0, 1});
    benchsupport::AllocScope scope;
    for (auto _ : state) {
        eng::RayHit hit;
        benchmark::DoNotOptimize(eng::WorldHits::Cast(ray, hit));
    }
    benchsupport::ExpectNoAllocations(state, scope.Made(), "ray cast");
}
BENCHMARK(BM_SceneRaycast)->Arg(10)->Arg(500);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunBenchmarks(argc, argv);
}
