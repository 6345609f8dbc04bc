// Label texts may hold any markup, typed by a translator or a designer: parsing never crashes and
// the runs together hold no more text than was given.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ui/Markup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t total = 0;
    for (const eng::ui::TextRun& run : eng::ui::ParseMarkup(text))
        total += run.text.size();
    if (total > size) __builtin_trap();
    return 0;
}
