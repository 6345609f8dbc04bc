#include "app/Headless.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/Recording.h"
#include "app/Script.h"
#include "app/Setup.h"
#include "app/TraceSession.h"
#include "app/UiScriptCommands.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace app {

int RunHeadless(const Options& options) {
    ParsedScript script;
    ScriptCommands::RegisterBuiltins();
    RegisterUiScriptCommands();
    RegisterRecordingCommands();
    if (!options.script.empty()) {
        std::ifstream in(options.script, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "grinder-safety: cannot read script '%s'\n",
                         options.script.c_str());
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::string error;
        if (!ParseScript(ss.str(), script, error)) {
            std::fprintf(stderr, "grinder-safety: %s: %s\n", options.script.c_str(), error.c_str());
            return 2;
        }
    } else if (!options.frames) {
        std::fprintf(stderr, "grinder-safety: --headless needs --frames N or --script FILE\n");
        return 2;
    }

    TraceSession trace;
    std::string error;
    if (!trace.Open(options.trace, error)) {
        std::fprintf(stderr, "grinder-safety: %s\n", error.c_str());
        return 2;
    }

    eng::Engine engine(eng::EngineConfig{options.platform});
    engine.SetScreenSize(options.screenWidth, options.screenHeight);
    InstallServices(engine, options);
    BuildScene(engine, options);

    ScriptContext ctx;
    ctx.engine = &engine;
    ctx.dt = options.dt;
    ctx.screenWidth = options.screenWidth;
    ctx.screenHeight = options.screenHeight;
    ctx.pointer = {options.screenWidth * 0.5f, options.screenHeight * 0.5f};

    if (options.script.empty()) {
        for (int64_t i = 0; i < *options.frames && !engine.QuitRequested(); ++i)
            engine.Frame(options.dt, ctx.BaseFrame());
        return engine.QuitRequested() ? engine.ExitCode() : 0;
    }
    int code = RunScript(script, ctx, options.frames ? *options.frames : -1, error);
    if (code == 2) {
        eng::TraceEvent("script-error").Add("message", error).Emit();
        std::fprintf(stderr, "grinder-safety: %s: %s\n", options.script.c_str(), error.c_str());
    }
    // A run that failed says what was still running, so a stuck play-through explains itself.
    if (code != 0) engine.scheduler().TraceList();
    return code;
}

}  // namespace app
