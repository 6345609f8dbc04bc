// Steady-state cost of sequences: 1k, 10k and 100k sequences that wait one frame, resumed by the
// frame loop, next to a loop that resumes the very same kind of sequence handles directly (the
// floor the scheduler's bookkeeping is measured against), and to bare coroutines that do
// nothing but count (the floor of a resume itself, the goal's). A steady-state frame must allocate
// nothing; the program fails if it does.

#include <benchmark/benchmark.h>

#include <coroutine>
#include <vector>

#include "AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace {

class Host : public eng::Behaviour {};

eng::Sequence Forever(int* counter) {
    for (;;) {
        ++*counter;
        co_await eng::NextFrame{};
    }
}

void CountPerResume(benchmark::State& state, int64_t perIteration) {
    state.counters["ns/resume"] =
        benchmark::Counter(static_cast<double>(state.iterations() * perIteration),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FrameWithOneFrameWaits(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::Engine engine;
    Host* host = engine.scene().CreateObject("host")->Add<Host>();
    int counter = 0;
    for (int i = 0; i < n; ++i)
        host->StartSequence(Forever(&counter));
    eng::InputFrame input;
    for (int i = 0; i < 3; ++i)
        engine.Frame(1.0f / 60, input);  // warm the wait lists

    benchsupport::AllocMeter allocs;
    for (auto _ : state) {
        allocs.Begin();
        engine.Frame(1.0f / 60, input);
        allocs.End();
    }
    auto made = allocs.Made();
    CountPerResume(state, n);
    state.counters["alloc_bytes/frame"] =
        static_cast<double>(made.bytes) / static_cast<double>(state.iterations());
    benchsupport::ExpectNoAllocations(state, made, "frame with one-frame waits");
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_FrameWithOneFrameWaits)->Arg(1000)->Arg(10000)->Arg(100000);

// The floor: the same sequence coroutines, resumed by a plain loop over their handles. Their
// one-frame waits land in a list of their own that the loop empties.
void BM_DirectResumeOfTheSameSequences(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int counter = 0;
    eng::FrameWaits waits;
    std::vector<eng::Sequence::Handle> handles;
    for (int i = 0; i < n; ++i) {
        eng::Sequence::Handle h = Forever(&counter).Release();
        h.promise().slot = static_cast<uint32_t>(i);
        h.promise().nextFrame = &waits;
        handles.push_back(h);
    }
    for (auto h : handles)
        h.resume();
    waits.Clear();
    benchsupport::AllocMeter allocs;
    for (auto _ : state) {
        allocs.Begin();
        for (auto h : handles)
            h.resume();
        waits.Clear();
        allocs.End();
    }
    CountPerResume(state, n);
    benchsupport::ExpectNoAllocations(state, allocs.Made(), "direct resume of sequences");
    for (auto h : handles)
        h.destroy();
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_DirectResumeOfTheSameSequences)->Arg(1000)->Arg(10000)->Arg(100000);

// Bare coroutines that only count: what a resume costs at all.
struct Bare {
    struct promise_type {
        Bare get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> h;
};

Bare BareForever(int* counter) {
    for (;;) {
        ++*counter;
        co_await std::suspend_always{};
    }
}

void BM_DirectResumeOfBareCoroutines(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    int counter = 0;
    std::vector<std::coroutine_handle<Bare::promise_type>> handles;
    for (int i = 0; i < n; ++i)
        handles.push_back(BareForever(&counter).h);
    for (auto _ : state)
        for (auto h : handles)
            h.resume();
    CountPerResume(state, n);
    for (auto h : handles)
        h.destroy();
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_DirectResumeOfBareCoroutines)->Arg(1000)->Arg(10000)->Arg(100000);

// Starting and ending a short sequence reuses pooled frames and slots.
eng::Sequence Short(int* counter) {
    ++*counter;
    co_return;
}

void BM_StartAndFinishSequence(benchmark::State& state) {
    eng::Engine engine;
    Host* host = engine.scene().CreateObject("host")->Add<Host>();
    int counter = 0;
    for (int i = 0; i < 100; ++i)
        host->StartSequence(Short(&counter));
    benchsupport::AllocMeter allocs;
    for (auto _ : state) {
        allocs.Begin();
        host->StartSequence(Short(&counter));
        allocs.End();
    }
    benchsupport::ExpectNoAllocations(state, allocs.Made(), "start and finish a sequence");
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_StartAndFinishSequence);

}  // namespace

int main(int argc, char** argv) {
    std::vector<benchsupport::Ratio> ratios;
    for (const char* n : {"1000", "10000", "100000"})
        ratios.push_back({std::string("sequence resume / direct resume at ") + n,
                          std::string("BM_FrameWithOneFrameWaits/") + n,
                          std::string("BM_DirectResumeOfTheSameSequences/") + n, 2.0, "ns/resume"});
    // Against what a resume costs at all: the wait bookkeeping of both sides above included.
    for (const char* n : {"1000", "10000", "100000"})
        ratios.push_back({std::string("sequence resume / bare coroutine resume at ") + n,
                          std::string("BM_FrameWithOneFrameWaits/") + n,
                          std::string("BM_DirectResumeOfBareCoroutines/") + n, 2.0, "ns/resume"});
    return benchsupport::RunBenchmarks(argc, argv, ratios);
}
