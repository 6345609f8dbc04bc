/*
 * Turns KEY=VALUE entries into a map of strings and reads them back as text, numbers or flags.
 * Values stay unparsed until a typed getter asks, so a bad number or flag is logged at each read,
 * not at load. Current() finds the running engine's settings, or an empty set whose getters yield
 * their fallbacks.
 */
#include "engine/platform/Config.h"
#include "engine/core/Decimal.h"

#include <cmath>
#include <memory>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

Config Config::FromEntries(const std::vector<std::string>& entries) {
    Config c;
    for (const std::string& e : entries) {
        size_t eq = e.find('=');
        if (eq == std::string::npos || eq == 0) {
            GS_LOG_HERE("'" + e + "' is not KEY=VALUE; ignored");
            continue;
        }
        // Splits at the first '=' only: "a=b=c" stores "b=c" under "a", and "a=" stores an empty
        // value. A repeated key keeps its last value.
        c.Set(e.substr(0, eq), e.substr(eq + 1));
    }
    return c;
}

std::optional<std::string> Config::Get(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

std::string Config::GetOr(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

double Config::GetNumber(std::string_view key, double fallback, double min, double max) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string& s = it->second;
    double v = 0;
    // NaN compares false with both bounds, so the range test alone would let it through.
    if (!ParseDecimal(s, v) || !std::isfinite(v) || v < min || v > max) {
        Log("Config: setting '" + std::string(key) + "' wants a number in [" + std::to_string(min) +
            ", " + std::to_string(max) + "], got '" + s + "'; using the default");
        return fallback;
    }
    return v;
}

bool Config::GetFlag(std::string_view key, bool fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const std::string& s = it->second;
    // Matching is exact and case-sensitive: "ON" is logged and gives the fallback.
    if (s == "on" || s == "true" || s == "1") return true;
    if (s == "off" || s == "false" || s == "0") return false;
    Log("Config: setting '" + std::string(key) + "' wants on or off, got '" + s +
        "'; using the default");
    return fallback;
}

const Config& Config::Current() {
    // Static, so the returned reference stays valid after the call.
    static const Config empty;
    Engine* e = Engine::CurrentOrNull();
    if (!e) return empty;
    const Config* c = e->Service<Config>();
    return c ? *c : empty;
}

}  // namespace eng
