// The headless runner on its own: the game's options, always without a window. It links no
// window, renderer or audio device code, so a machine without a display or sound card runs
// whole play-throughs with it (and the build proves the headless path needs none of that).

#include <cstdio>
#include <string>

#include "app/Headless.h"
#include "app/Options.h"
#include "app/Report.h"

int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::ParseOptions(argc, argv, options, error)) {
        if (error == "help") {
            std::fputs(app::UsageText().c_str(), stdout);
            return 0;
        }
        std::fprintf(stderr, "grinder-safety-headless: %s\n%s", error.c_str(),
                     app::UsageText().c_str());
        return 2;
    }
    if (!options.screenshot.empty()) {
        std::fprintf(stderr, "grinder-safety-headless: --screenshot needs the window build\n");
        return 2;
    }
    // The report needs no window either.
    if (!options.report.empty()) return app::RunReport(options);
    options.headless = true;
    return app::RunHeadless(options);
}
