// The frames while a safe result waits: the game's own scene, played headless to a safe
// loadout held through its countdown, then the frames of the wait before the success screen,
// when the director judges the loadout again every frame and writes its lines. The run fails
// when one of those frames allocates.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "AllocCounter.h"
#include "BenchGame.h"
#include "app/Options.h"
#include "app/Script.h"
#include "app/Setup.h"
#include "app/UiScriptCommands.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/Director.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;

// A safe loadout through every category, confirmed, and held past the countdown (4 s).
std::string ToSafeResult() {
    return benchgame::ToConfirmation(false) + benchgame::kIntoGrinding +
           "press 640 330\nwait 4.2\n";
}

void BM_SafeResultWaits(benchmark::State& state) {
    eng::Engine engine;
    const app::Options options = benchgame::Options(kWidth, kHeight);
    engine.SetScreenSize(kWidth, kHeight);
    app::InstallServices(engine, options);
    app::BuildScene(engine, options);
    app::ScriptContext ctx;
    ctx.engine = &engine;
    ctx.screenWidth = kWidth;
    ctx.screenHeight = kHeight;
    app::ParsedScript script;
    std::string error;
    if (!app::ParseScript(ToSafeResult(), script, error) ||
        app::RunScript(script, ctx, -1, error) != 0) {
        state.SkipWithError(("reaching the safe result: " + error).c_str());
        return;
    }
    // The lines are written as ever, only not onto the terminal; a sink counts the safe ones
    // (without keeping them, which would allocate).
    size_t safe = 0;
    const int sink = eng::LogRouter::AddSink([&safe](std::string_view line) {
        if (line == "Type: [NONE]") ++safe;
    });
    eng::LogRouter::SetStderr(false);
    const eng::InputFrame held = ctx.BaseFrame();
    engine.Frame(ctx.dt, held);  // judged again: the lines' storage is in use from here
    benchsupport::AllocMeter allocs;
    int frames = 0;
    for (auto _ : state) {
        allocs.Begin();
        engine.Frame(ctx.dt, held);
        allocs.End();
        ++frames;
    }
    eng::LogRouter::SetStderr(true);
    eng::LogRouter::RemoveSink(sink);
    // Every waiting frame judged the loadout safe and said so.
    state.counters["judgements/frame"] = static_cast<double>(safe) / (frames + 1);
    state.counters["engine_allocs/frame"] = static_cast<double>(allocs.Made().calls) / frames;
    if (safe < static_cast<size_t>(frames)) {
        state.SkipWithError("the frames did not judge a waiting safe result");
        return;
    }
    benchsupport::ExpectNoAllocations(state, allocs.Made(), "safe result frame");
}
// A second at 60 frames: within the 1.5 s the success waits.
BENCHMARK(BM_SafeResultWaits)->Iterations(60);

}  // namespace

int main(int argc, char** argv) {
    app::ScriptCommands::RegisterBuiltins();
    app::RegisterUiScriptCommands();
    return benchsupport::RunBenchmarks(argc, argv);
}
