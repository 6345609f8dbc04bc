// Steady-state cost of sequences: 10,000 sequences that wait one frame, resumed by the frame
// loop, next to a loop that resumes the same kind of coroutine handles directly. A steady-state
// frame must allocate nothing; the benchmark fails if it does.

#include <benchmark/benchmark.h>

#include <coroutine>
#include <vector>

#include "AllocCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

constexpr int kSequences = 10000;

class Host : public eng::Behaviour {};

eng::Sequence Forever(int* counter) {
    for (;;) {
        ++*counter;
        co_await eng::NextFrame{};
    }
}

void BM_FrameWith10kOneFrameWaits(benchmark::State& state) {
    eng::Engine engine;
    Host* host = engine.scene().CreateObject("host")->AddComponent<Host>();
    int counter = 0;
    for (int i = 0; i < kSequences; ++i)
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
    state.counters["resumes/frame"] = kSequences;
    state.counters["ns/resume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSequences,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["alloc_bytes/frame"] =
        static_cast<double>(made.bytes) / static_cast<double>(state.iterations());
    benchsupport::ExpectNoAllocations(state, made, "frame with 10k one-frame waits");
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_FrameWith10kOneFrameWaits)->Unit(benchmark::kMicrosecond);

// The floor: the same number of coroutines resumed by a plain loop over their handles.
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

void BM_DirectResumeOf10kHandles(benchmark::State& state) {
    int counter = 0;
    std::vector<std::coroutine_handle<Bare::promise_type>> handles;
    for (int i = 0; i < kSequences; ++i)
        handles.push_back(BareForever(&counter).h);
    for (auto _ : state)
        for (auto h : handles)
            h.resume();
    state.counters["ns/resume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kSequences,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    for (auto h : handles)
        h.destroy();
    benchmark::DoNotOptimize(counter);
}
BENCHMARK(BM_DirectResumeOf10kHandles)->Unit(benchmark::kMicrosecond);

// Starting and ending a short sequence reuses pooled frames and slots.
eng::Sequence Short(int* counter) {
    ++*counter;
    co_return;
}

void BM_StartAndFinishSequence(benchmark::State& state) {
    eng::Engine engine;
    Host* host = engine.scene().CreateObject("host")->AddComponent<Host>();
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
    return benchsupport::RunBenchmarks(argc, argv);
}
