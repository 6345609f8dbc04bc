#pragma once
// Command-line options of the game executable (window and headless runner).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace app {

struct Options {
    bool headless = false;
    float dt = 1.0f / 60.0f;  // headless fixed time step
    int screenWidth = 1920;
    int screenHeight = 1080;
    bool screenGiven = false;
    std::optional<uint64_t> seed;
    std::optional<int64_t> frames;
    std::string script;      // headless input script
    std::string trace;       // trace file ("-" for stdout)
    std::string screenshot;  // window: save frame N as PNG and exit
    std::string record;      // window: what the player does, written as a headless script
    // Window: print when it began and when it presented its first frame.
    bool startTimes = false;
    eng::PlatformKind platform = eng::PlatformKind::Desktop;
    // Service settings.
    std::string dataDir;
    std::string assetsDir;
    std::string fontDir;  // window: folder with DejaVuSans.ttf; empty looks for it
    std::string systemLanguage;
    std::string now;                    // "YYYY-MM-DDTHH:MM:SS"
    std::vector<std::string> settings;  // --set key=value, designer/service settings
    // Trainer's report of the training record instead of a run.
    std::string report;                 // output file
    std::string reportFormat = "html";  // html, csv, xapi
    bool reportOverwrite = false;       // may replace a file that is not a report
};

// Parses argv; on failure returns false with a message naming the bad argument.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);
std::string UsageText();

}  // namespace app
