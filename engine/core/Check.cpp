#include "engine/core/Check.h"

#include <cstdio>
#include <cstdlib>

namespace eng::detail {

void CheckFailed(const char* condition, const char* file, int line, std::string_view place) {
    const std::string text = std::string(place) + "(): check failed: " + condition + " (" + file +
                             ":" + std::to_string(line) + ")";
    Log(text);
    // The log's sinks may be gone or buffered; say it where a crash report will show it.
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
    std::abort();
}

}  // namespace eng::detail
