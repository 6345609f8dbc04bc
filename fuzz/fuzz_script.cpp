// Headless input scripts are outside input: any text must parse or be refused with a line
// number, never crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/Script.h"
#include "app/UiScriptCommands.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool registered = [] {
        app::ScriptCommands::RegisterBuiltins();
        app::RegisterUiScriptCommands();
        return true;
    }();
    (void)registered;
    app::ParsedScript script;
    std::string error;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!app::ParseScript(text, script, error) && error.rfind("line ", 0) != 0) __builtin_trap();
    return 0;
}
