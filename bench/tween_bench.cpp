// Tween costs at 1k, 10k and 100k running tweens, side by side with a hand-written loop doing
// the same blends on the same targets and with the tweeny library stepping as many tweens, and
// the cost of starting a tween while that many run. Starting from a warm pool and a frame of
// running tweens must allocate nothing; the program fails if they do (ratios never fail it).
//
// Both loops write the same three floats of a transform (transforms keep no dirty flag: the
// world matrix compares the values it was made from). The plain hand-written loop trusts its
// pointers and never ends; a tween must also skip a target that was destroyed, wait for the
// frame after its start, end and call back, so a second hand-written loop checks each target
// through a Ref, as careful code without the tween system would.
//
// The ratios use the fastest of repeated runs; for steady numbers on a shared machine run
//   tween_bench --benchmark_repetitions=8 --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>

#include <tweeny/tweeny.h>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "game/tween/TweenUtility.h"

namespace {

constexpr float kDt = 1.0f / 60;
constexpr int kTargets = 100;
constexpr float kLong = 1e9f;  // seconds: never ends while measured
bool gPoolGrew = false;

void Report(benchmark::State& state, const benchsupport::AllocCount& made, const char* what) {
    state.counters["alloc_bytes/iter"] =
        static_cast<double>(made.bytes) / static_cast<double>(state.iterations());
    benchsupport::ExpectNoAllocations(state, made, what);
}

void PerTween(benchmark::State& state, int64_t tweens) {
    state.counters["ns/tween"] =
        benchmark::Counter(static_cast<double>(state.iterations() * tweens),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ExpectPoolSize(benchmark::State& state, size_t expected) {
    if (TweenUtility::SharedUtility().tweenerPool.size() == expected) return;
    gPoolGrew = true;
    state.SkipWithError("the pool grew");
}

std::vector<eng::Transform*> Targets(eng::Engine& engine) {
    std::vector<eng::Transform*> targets;
    for (int i = 0; i < kTargets; ++i)
        targets.push_back(&engine.scene().CreateObject("target")->transform());
    return targets;
}

void Frames(eng::Engine& engine, int n) {
    eng::InputFrame input;
    for (int i = 0; i < n; ++i)
        engine.Frame(kDt, input);
}

// A frame of `n` running move tweens.
void BM_FrameOfRunningTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Engine engine;
    TweenUtility::SetSharedUtility(nullptr);
    auto targets = Targets(engine);
    for (int i = 0; i < n; ++i)
        TweenUtility::MoveTween(targets[static_cast<size_t>(i) % targets.size()], {}, {1, 2, 3},
                                kLong);
    Frames(engine, 3);

    benchsupport::AllocMeter allocs;
    eng::InputFrame input;
    for (auto _ : state) {
        allocs.Begin();
        engine.Frame(kDt, input);
        allocs.End();
    }
    PerTween(state, n);
    Report(state, allocs.Made(), "frame of running tweens");
    TweenUtility::SetSharedUtility(nullptr);
}
BENCHMARK(BM_FrameOfRunningTweens)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// The floor: the same blends written by a plain loop over the same targets, in an engine frame
// (so the frame's own fixed cost is on both sides). Held by a plain pointer, or by a Ref that
// checks each frame that the target still exists, as a tween must.
eng::Transform* Live(eng::Transform* t) {
    return t;
}
eng::Transform* Live(const eng::Ref<eng::Transform>& t) {
    return t.Get();
}

template <class Target>
void HandWrittenBlends(benchmark::State& state, const char* what) {
    const int n = static_cast<int>(state.range(0));
    eng::Engine engine;
    auto targets = Targets(engine);
    struct Blend {
        Target target;
        eng::Vec3 from, to;
        float t, duration;
    };
    std::vector<Blend> blends;
    for (int i = 0; i < n; ++i)
        blends.push_back(
            {targets[static_cast<size_t>(i) % targets.size()], {}, {1, 2, 3}, 0, kLong});
    Frames(engine, 3);

    benchsupport::AllocMeter allocs;
    eng::InputFrame input;
    for (auto _ : state) {
        allocs.Begin();
        engine.Frame(kDt, input);
        for (Blend& b : blends) {
            b.t += kDt;
            float f = b.t < b.duration ? b.t / b.duration : 1.0f;
            if (eng::Transform* t = Live(b.target)) t->localPosition = b.from + (b.to - b.from) * f;
        }
        allocs.End();
    }
    PerTween(state, n);
    Report(state, allocs.Made(), what);
}

void BM_FrameOfHandWrittenBlends(benchmark::State& state) {
    HandWrittenBlends<eng::Transform*>(state, "hand-written blends");
}
BENCHMARK(BM_FrameOfHandWrittenBlends)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

void BM_FrameOfHandWrittenCheckedBlends(benchmark::State& state) {
    HandWrittenBlends<eng::Ref<eng::Transform>>(state,
                                                "hand-written blends checking their targets");
}
BENCHMARK(BM_FrameOfHandWrittenCheckedBlends)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// The tweeny library stepping as many three-value tweens and writing them to the targets.
void BM_FrameOfTweenyTweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Engine engine;
    auto targets = Targets(engine);
    using Tween = tweeny::tween<float, float, float>;
    std::vector<Tween> tweens;
    tweens.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        tweens.push_back(tweeny::from(0.0f, 0.0f, 0.0f).to(1.0f, 2.0f, 3.0f).during(1000000000));
    Frames(engine, 3);

    benchsupport::AllocMeter allocs;
    eng::InputFrame input;
    const int32_t stepMs = 16;
    for (auto _ : state) {
        allocs.Begin();
        engine.Frame(kDt, input);
        for (size_t i = 0; i < tweens.size(); ++i) {
            const auto& v = tweens[i].step(stepMs);
            targets[i % targets.size()]->localPosition = {v[0], v[1], v[2]};
        }
        allocs.End();
    }
    PerTween(state, n);
    Report(state, allocs.Made(), "tweeny tweens");
}
BENCHMARK(BM_FrameOfTweenyTweens)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);

// Start cost while `n` tweens run: a zero-length tween takes a runner, writes, frees it and
// calls back, all inside the call.
void BM_StartTweenWhileOthersRun(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Engine engine;
    TweenUtility::SetSharedUtility(nullptr);
    auto targets = Targets(engine);
    for (int i = 0; i < n; ++i)
        TweenUtility::MoveTween(targets[static_cast<size_t>(i) % targets.size()], {}, {1, 2, 3},
                                kLong);
    eng::Transform& t = *targets[0];
    int done = 0;
    auto onComplete = [&done] { ++done; };
    // Makes the free runner and lets it take its first start call in a frame.
    TweenUtility::MoveTween(&t, {}, {1, 2, 3}, 2 * kDt, onComplete);
    Frames(engine, 3);
    const size_t pooled = TweenUtility::SharedUtility().tweenerPool.size();

    benchsupport::AllocMeter allocs;
    for (auto _ : state) {
        allocs.Begin();
        TweenUtility::MoveTween(&t, {}, {1, 2, 3}, 0.0f, onComplete);
        allocs.End();
    }
    Report(state, allocs.Made(), "start a tween from a warm pool");
    ExpectPoolSize(state, pooled);
    benchmark::DoNotOptimize(done);
    TweenUtility::SetSharedUtility(nullptr);
}
BENCHMARK(BM_StartTweenWhileOthersRun)->Arg(0)->Arg(1000)->Arg(100000);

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

}  // namespace

int main(int argc, char** argv) {
    std::vector<benchsupport::Ratio> ratios;
    for (const char* n : {"1000", "10000", "100000"}) {
        ratios.push_back({std::string("tween update / hand-written blends at ") + n,
                          std::string("BM_FrameOfRunningTweens/") + n,
                          std::string("BM_FrameOfHandWrittenBlends/") + n, 2.0, "ns/tween"});
        ratios.push_back(
            {std::string("tween update / hand-written blends checking targets at ") + n,
             std::string("BM_FrameOfRunningTweens/") + n,
             std::string("BM_FrameOfHandWrittenCheckedBlends/") + n, 2.0, "ns/tween"});
        ratios.push_back({std::string("tween update / tweeny at ") + n,
                          std::string("BM_FrameOfRunningTweens/") + n,
                          std::string("BM_FrameOfTweenyTweens/") + n, 2.0, "ns/tween"});
    }
    ratios.push_back({"tween cost per tween at 100k / at 1k", "BM_FrameOfRunningTweens/100000",
                      "BM_FrameOfRunningTweens/1000", 1.3, "ns/tween"});
    ratios.push_back({"tween start with 100k running / with 1k running",
                      "BM_StartTweenWhileOthersRun/100000", "BM_StartTweenWhileOthersRun/1000", 1.3,
                      ""});
    int failed = benchsupport::RunBenchmarks(argc, argv, ratios);
    return failed != 0 || gPoolGrew ? 1 : 0;
}
