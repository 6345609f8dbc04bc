// Settings file text: parsing never crashes, and whatever parses survives a write and a read.
#include <cstdlib>
#include <string>

#include "engine/platform/FileSettingsStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    eng::FileSettingsStore::Map values, again;
    std::string why;
    if (!eng::FileSettingsStore::Parse(text, values, why)) return 0;
    if (!eng::FileSettingsStore::Parse(eng::FileSettingsStore::Serialize(values), again, why) ||
        again != values)
        std::abort();
    return 0;
}
