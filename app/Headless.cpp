#include "app/Headless.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/Script.h"
#include "app/Setup.h"
#include "app/UiScriptCommands.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace app {

namespace {
struct FileCloser {
    void operator()(FILE* f) const {
        if (f && f != stdout) std::fclose(f);
    }
};

// Log lines go to the trace while it is open, else to stderr.
class TraceSession {
  public:
    bool Open(const std::string& target, std::string& error) {
        if (target.empty()) return true;
        if (target == "-") {
            file_.reset(stdout);
        } else {
            file_.reset(std::fopen(target.c_str(), "w"));
            if (!file_) {
                error = "cannot write trace '" + target + "'";
                return false;
            }
        }
        FILE* f = file_.get();
        eng::Trace::Open([f](std::string_view line) {
            std::fwrite(line.data(), 1, line.size(), f);
            std::fputc('\n', f);
        });
        eng::LogRouter::SetStderr(false);
        sink_ = eng::LogRouter::AddSink(
            [](std::string_view l) { eng::TraceEvent("log").Add("text", l).Emit(); });
        return true;
    }
    ~TraceSession() {
        if (sink_) eng::LogRouter::RemoveSink(sink_);
        if (file_) {
            eng::Trace::Close();
            eng::LogRouter::SetStderr(true);
            std::fflush(file_.get());
        }
    }

  private:
    std::unique_ptr<FILE, FileCloser> file_;
    int sink_ = 0;
};
}  // namespace

int RunHeadless(const Options& options) {
    ParsedScript script;
    ScriptCommands::RegisterBuiltins();
    RegisterUiScriptCommands();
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
        CloseTrainingRecord(engine);
        return engine.QuitRequested() ? engine.ExitCode() : 0;
    }
    int code = RunScript(script, ctx, options.frames ? *options.frames : -1, error);
    CloseTrainingRecord(engine);
    if (code == 2) {
        eng::TraceEvent("script-error").Add("message", error).Emit();
        std::fprintf(stderr, "grinder-safety: %s: %s\n", options.script.c_str(), error.c_str());
    }
    return code;
}

}  // namespace app
