/*
 * Parses the options and hands over to the report, headless or window runner, whose result becomes
 * the exit code; a report takes precedence.
 */
#include <cstdio>
#include <string>

#include "app/Headless.h"
#include "app/Options.h"
#include "app/Report.h"
#include "app/window/Windowed.h"

int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::ParseOptions(argc, argv, options, error)) {
        // Help arrives as a failed parse but exits with 0; bad options exit with 2.
        if (error == "help") {
            std::fputs(app::UsageText().c_str(), stdout);
            return 0;
        }
        std::fprintf(stderr, "grinder-safety: %s\n%s", error.c_str(), app::UsageText().c_str());
        return 2;
    }
    if (!options.report.empty()) return app::RunReport(options);
    return options.headless ? app::RunHeadless(options) : app::RunWindowed(options);
}
