#include "app/Headless.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/HttpScriptCommand.h"
#include "app/Recording.h"
#include "app/ScreenshotCommand.h"
#include "app/Script.h"
#include "app/Setup.h"
#include "app/TraceSession.h"
#include "app/UiScriptCommands.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace app {

namespace {
// Scripts are small; anything past this is not one.
constexpr size_t kMaxScriptBytes = size_t{16} << 20;

// Reads the whole script file; false with the reason when it is a folder or a read fails.
bool ReadScript(const std::string& path, std::string& out, std::string& why) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        why = "it is a folder";
        ::close(fd);
        return false;
    }
    char buf[8192];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) why = std::strerror(errno);
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
        if (out.size() > kMaxScriptBytes) {
            why = "larger than 16 MiB";
            break;
        }
    }
    ::close(fd);
    return why.empty();
}

// One line on stderr, whole: a NUL in the message must not end it.
void Report(const std::string& message) {
    // The trace may share the terminal or pipe: its pending lines go out first, so this one
    // never lands inside one of them.
    std::fflush(stdout);
    const std::string line = "grinder-safety: " + message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace

int RunHeadless(const Options& options) {
    ParsedScript script;
    ScriptCommands::RegisterBuiltins();
    RegisterUiScriptCommands();
    RegisterRecordingCommands();
    RegisterHttpScriptCommand();
    RegisterScreenshotCommand();
    const std::string scriptName = Printable(options.script);
    if (!options.script.empty()) {
        std::string text, why;
        if (!ReadScript(options.script, text, why)) {
            Report("cannot read script '" + scriptName + "': " + why);
            return 2;
        }
        std::string error;
        if (!ParseScript(text, script, error)) {
            Report(scriptName + ": " + error);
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
    // The art is made whole before the first frame (not behind the splash as in a player's
    // window): the splash's bar and the frame the start screen shows on never wait for it, so
    // a trace is the same on any machine. Nothing is drawn here, so the pictures are only
    // registered at their sizes (the layout reads those), never painted.
    SceneArt art;
    art.pictures = false;
    BuildScene(engine, options, art);
    engine.CheckServices();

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
        Report(scriptName + ": " + error);
    }
    // A run that failed says what was still running, so a stuck play-through explains itself.
    if (code != 0) engine.scheduler().TraceList();
    return code;
}

}  // namespace app
