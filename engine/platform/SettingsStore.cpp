/*
 * Guards a key-value store whose storage is left to subclasses: reads go through one lookup over
 * All(), and writes reach the virtual Store or Erase only once that lookup shows something would
 * change.
 */
#include "engine/platform/SettingsStore.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Services.h"

namespace eng {

bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const size_t len = Utf8Length(s, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

// The pointer leads into the map behind All(), so it must not be kept across a change; Get and
// GetOr hand out copies.
const std::string* SettingsStore::Find(std::string_view key) const {
    const Map& all = All();
    auto it = all.find(key);
    return it == all.end() ? nullptr : &it->second;
}

std::optional<std::string> SettingsStore::Get(std::string_view key) const {
    const std::string* v = Find(key);
    if (!v) return std::nullopt;
    return *v;
}

std::string SettingsStore::GetOr(std::string_view key, std::string_view fallback) const {
    const std::string* v = Find(key);
    return v ? *v : std::string(fallback);
}

bool SettingsStore::Set(std::string_view key, std::string_view value) {
    if (!IsValidUtf8(key) || !IsValidUtf8(value)) {
        GS_LOG_HERE("key or value is not UTF-8; not stored");
        return false;
    }
    TraceEvent("settings").Add("key", key).Add("value", value).Emit();
    // A value equal to the stored one counts as success without reaching Store, though its trace
    // event is already out.
    const std::string* old = Find(key);
    if (old && *old == value) return true;
    return Store(std::string(key), std::string(value));
}

bool SettingsStore::Delete(std::string_view key) {
    if (!Find(key)) return true;
    TraceEvent("settings").Add("key", key).Add("deleted", true).Emit();
    return Erase(std::string(key));
}

SettingsStore& SettingsStore::Current() {
    return CurrentService<SettingsStore, MemorySettingsStore>();
}

}  // namespace eng
