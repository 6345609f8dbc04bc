// Date text: parsing never crashes, and whatever parses writes back to the same moment.
#include <cstdlib>
#include <string_view>

#include "engine/platform/LocalDateTime.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto t = eng::LocalDateTime::Parse(text);
    if (!t) return 0;
    auto back = eng::LocalDateTime::Parse(t->ToText());
    if (!back || back->unixSeconds != t->unixSeconds) std::abort();
    return 0;
}
