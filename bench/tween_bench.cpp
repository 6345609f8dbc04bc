// Tween runner costs. Starting a tween from a warm pool must allocate nothing, and a frame
// that runs 10,000 tweens must allocate nothing either; the program fails if they do.

#include <benchmark/benchmark.h>

#include <vector>

#include "AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/tween/TweenUtility.h"

namespace {

constexpr float kDt = 1.0f / 60;
bool gPoolGrew = false;

void Report(benchmark::State& state, const benchsupport::AllocCount& made, const char* what) {
    state.counters["alloc_bytes/iter"] =
        static_cast<double>(made.bytes) / static_cast<double>(state.iterations());
    benchsupport::ExpectNoAllocations(state, made, what);
}

void ExpectPoolSize(benchmark::State& state, size_t expected) {
    if (TweenUtility::SharedUtility().tweenerPool.size() == expected) return;
    gPoolGrew = true;
    state.SkipWithError("the pool grew");
}

// Start cost alone: a zero-length tween takes a runner, writes, frees it and calls back, all
// inside the call.
void BM_StartTweenFromWarmPool(benchmark::State& state) {
    eng::Engine engine;
    TweenUtility::SetSharedUtility(nullptr);
    eng::Transform& t = engine.scene().CreateObject("target")->transform();
    int done = 0;
    auto onComplete = [&done] { ++done; };
    // Makes the runner and lets it take its first start call in a frame.
    TweenUtility::MoveTween(&t, {}, {1, 2, 3}, 2 * kDt, onComplete);
    eng::InputFrame input;
    for (int i = 0; i < 3; ++i)
        engine.Frame(kDt, input);

    benchsupport::AllocMeter allocs;
    for (auto _ : state) {
        allocs.Begin();
        TweenUtility::MoveTween(&t, {}, {1, 2, 3}, 0.0f, onComplete);
        allocs.End();
    }
    Report(state, allocs.Made(), "start a tween from a warm pool");
    ExpectPoolSize(state, 1);
    benchmark::DoNotOptimize(done);
    TweenUtility::SetSharedUtility(nullptr);
}
BENCHMARK(BM_StartTweenFromWarmPool);

// The usual shape: one short tween started per frame, each running for a few frames.
void BM_FrameStartingOneShortTween(benchmark::State& state) {
    eng::Engine engine;
    TweenUtility::SetSharedUtility(nullptr);
    eng::Transform& t = engine.scene().CreateObject("target")->transform();
    eng::InputFrame input;
    int done = 0;
    auto onComplete = [&done] { ++done; };
    for (int i = 0; i < 10; ++i) {  // warm the pool and the wait lists
        TweenUtility::MoveTween(&t, {}, {1, 2, 3}, 4 * kDt, onComplete);
        engine.Frame(kDt, input);
    }
    size_t pooled = TweenUtility::SharedUtility().tweenerPool.size();

    benchsupport::AllocMeter allocs;
    for (auto _ : state) {
        allocs.Begin();
        TweenUtility::MoveTween(&t, {}, {1, 2, 3}, 4 * kDt, onComplete);
        engine.Frame(kDt, input);
        allocs.End();
    }
    Report(state, allocs.Made(), "frame starting a short tween");
    ExpectPoolSize(state, pooled);
    benchmark::DoNotOptimize(done);
    TweenUtility::SetSharedUtility(nullptr);
}
BENCHMARK(BM_FrameStartingOneShortTween);

// 10,000 tweens running at once: the cost of a frame, and per tween.
void BM_FrameWith10kRunningTweens(benchmark::State& state) {
    constexpr int kTweens = 10000;
    eng::Engine engine;
    TweenUtility::SetSharedUtility(nullptr);
    std::vector<eng::Transform*> targets;
    for (int i = 0; i < 100; ++i)
        targets.push_back(&engine.scene().CreateObject("target")->transform());
    // Long enough never to end while measured.
    for (int i = 0; i < kTweens; ++i)
        TweenUtility::MoveTween(targets[i % targets.size()], {}, {1, 2, 3}, 1e9f);
    eng::InputFrame input;
    for (int i = 0; i < 3; ++i)
        engine.Frame(kDt, input);

    benchsupport::AllocMeter allocs;
    for (auto _ : state) {
        allocs.Begin();
        engine.Frame(kDt, input);
        allocs.End();
    }
    auto made = allocs.Made();
    state.counters["tweens"] = kTweens;
    state.counters["ns/tween"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kTweens,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["alloc_bytes/frame"] =
        static_cast<double>(made.bytes) / static_cast<double>(state.iterations());
    benchsupport::ExpectNoAllocations(state, made, "frame with 10k running tweens");
    TweenUtility::SetSharedUtility(nullptr);
}
BENCHMARK(BM_FrameWith10kRunningTweens)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    int failed = benchsupport::RunBenchmarks(argc, argv);
    return failed != 0 || gPoolGrew ? 1 : 0;
}
