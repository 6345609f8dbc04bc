/*
 * Turns the command line into an Options value in one walk over argv, left to right. An option
 * with an operand takes the next argument through the value lambda and checks it in its own
 * branch; the first bad argument stops the walk with false and a message. Rules that tie two
 * options together wait until after the loop, so the order on the command line does not matter.
 * The result is filled in place, so after a failure it holds whatever was read before the bad
 * argument.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/Decimal.h"
#include "engine/platform/LocalDateTime.h"

namespace app {

namespace {
// Accepts the string only when the number fills it: from_chars stops at the first character that
// does not fit, so "12x" parses as 12 but leaves p short of the end and is refused. A value too
// large for T comes back as an error code, and leading spaces or a '+' are refused too.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// Refuses infinity and NaN here, because a NaN would slip through a caller's range test such as
// `dt <= 0 || dt > 1`: both comparisons are false for it.
bool ParseFloat(std::string_view s, float& out) {
    return eng::ParseDecimal(s, out) && std::isfinite(out);
}

// Splits at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2" leaves "720x2", which
// ParseNumber refuses. Both sides must lie in 1 to 16384. The outputs may already be changed when
// this returns false.
bool ParseScreen(std::string_view s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    return ParseNumber(s.substr(0, x), w) && ParseNumber(s.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= 16384 && h <= 16384;
}
}  // namespace

// Nothing ties this text to the branches of ParseOptions, so a new option needs a change in both.
std::string UsageText() {
    return "usage: grinder-safety [options]\n"
           "  --headless             run without a window (fixed time step, scripted input)\n"
           "  --screen WxH           screen size in pixels (default: a 1280x720 window, 1920x1080\n"
           "                         headless)\n"
           "  --dt SECONDS           headless time step (default 1/60)\n"
           "  --frames N             run N frames, then exit\n"
           "  --script FILE          input script (headless; in the window, at the --dt step)\n"
           "  --trace FILE           event trace as JSON lines ('-' for stdout)\n"
           "  --record FILE          window: write what the player does as a headless script\n"
           "  --screenshot FILE.png  window: save what frame N shows (with --frames N), exit\n"
           "  --start-times          window: print when it began and showed its first frame\n"
           "                         (the monotonic clock's ns; bench/start_bench reads them)\n"
           "  --seed N               random seed\n"
           "  --phone                take the phone's input path (touches)\n"
           "  --data-dir DIR         settings and analytics folder\n"
           "  --assets DIR           assets folder\n"
           "  --font-dir DIR         window: folder with DejaVuSans.ttf\n"
           "  --system-language NAME device language as an English name (\"German\")\n"
           "  --now YYYY-MM-DDTHH:MM:SS  fixed local start time\n"
           "  --set KEY=VALUE        a service setting\n"
           "  --report FILE          write the trainer's report of the training record, exit\n"
           "  --format html|csv|xapi the report as a page (default), a table of attempts\n"
           "                         (CSV) or xAPI statements\n"
           "  --overwrite            the report may replace a file it did not write\n";
}

bool ParseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
    // reportFormat starts as "html", so its value cannot tell whether --format was given; this
    // flag can.
    bool formatGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // Moves i past the operand, or the loop would read it as an option next. Whatever follows
        // is taken, even if it starts with dashes: in "--trace --headless" the trace file is named
        // "--headless".
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--phone") {
            o.platform = eng::PlatformKind::Android;
        } else if (a == "--screen") {
            if (!value(v)) return false;
            if (!ParseScreen(v, o.screenWidth, o.screenHeight)) {
                error = "--screen wants WxH, got '" + std::string(v) + "'";
                return false;
            }
            // Tells a typed 1920x1080 from the default of the same size.
            o.screenGiven = true;
        } else if (a == "--dt") {
            if (!value(v)) return false;
            if (!ParseFloat(v, o.dt) || o.dt <= 0 || o.dt > 1) {
                error = "--dt wants seconds in (0, 1], got '" + std::string(v) + "'";
                return false;
            }
        } else if (a == "--frames") {
            if (!value(v)) return false;
            // Parsed into a local first, so the optional is set only by a good count. Zero is
            // allowed and counts as given: RunHeadless accepts "--frames 0" without a script and
            // runs no frame.
            int64_t n = 0;
            if (!ParseNumber(v, n) || n < 0) {
                error = "--frames wants a count, got '" + std::string(v) + "'";
                return false;
            }
            o.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return false;
            // The type is unsigned, so from_chars refuses a minus sign by itself.
            uint64_t n = 0;
            if (!ParseNumber(v, n)) {
                error = "--seed wants a number, got '" + std::string(v) + "'";
                return false;
            }
            o.seed = n;
        } else if (a == "--script") {
            if (!value(v)) return false;
            o.script = v;
        } else if (a == "--trace") {
            if (!value(v)) return false;
            o.trace = v;
        } else if (a == "--record") {
            if (!value(v)) return false;
            o.record = v;
        } else if (a == "--start-times") {
            o.startTimes = true;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            o.screenshot = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            o.dataDir = v;
        } else if (a == "--assets") {
            if (!value(v)) return false;
            o.assetsDir = v;
        } else if (a == "--font-dir") {
            if (!value(v)) return false;
            o.fontDir = v;
        } else if (a == "--system-language") {
            if (!value(v)) return false;
            o.systemLanguage = v;
        } else if (a == "--now") {
            if (!value(v)) return false;
            std::string why;
            // Parsed only as a check; the option keeps the text, not the parsed time.
            if (!eng::LocalDateTime::Parse(v, &why)) {
                error = "--now wants YYYY-MM-DDTHH:MM:SS, got '" + std::string(v) + "': " + why;
                return false;
            }
            o.now = v;
        } else if (a == "--set") {
            if (!value(v)) return false;
            // The search for '=' comes first: once it succeeds v is not empty, which front()
            // needs. "KEY=" with an empty value passes, "=x" does not.
            if (v.find('=') == std::string_view::npos || v.front() == '=') {
                error = "--set wants KEY=VALUE, got '" + std::string(v) + "'";
                return false;
            }
            // Repeated --set options add up in the order given, where a second --trace or --seed
            // replaces the first.
            o.settings.emplace_back(v);
        } else if (a == "--report") {
            if (!value(v)) return false;
            // An empty name means "no report" in Options, so it has to be refused here or the
            // option would be silently ignored.
            if (v.empty()) {
                error = "--report wants a file name";
                return false;
            }
            o.report = v;
        } else if (a == "--format") {
            if (!value(v)) return false;
            if (v != "html" && v != "csv" && v != "xapi") {
                error = "--format wants html, csv or xapi, got '" + std::string(v) + "'";
                return false;
            }
            o.reportFormat = v;
            formatGiven = true;
        } else if (a == "--overwrite") {
            o.reportOverwrite = true;
        } else if (a == "--help" || a == "-h") {
            // Help leaves through the failure path: the caller has to recognise the message "help"
            // to tell it from an error.
            error = "help";
            return false;
        } else {
            error = "unknown option '" + std::string(a) + "'";
            return false;
        }
    }
    // Checked after the loop, so "--format csv --report out.csv" works in either order.
    if (formatGiven && o.report.empty()) {
        error = "--format goes with --report FILE";
        return false;
    }
    if (o.reportOverwrite && o.report.empty()) {
        error = "--overwrite goes with --report FILE";
        return false;
    }
    if (!o.report.empty() && o.headless) {
        error = "--report runs on its own, not with --headless";
        return false;
    }
    return true;
}

}  // namespace app
