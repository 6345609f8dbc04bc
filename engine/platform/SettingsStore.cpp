#include "engine/platform/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Services.h"

namespace eng {

bool IsValidUtf8(std::string_view s) {
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + len > n) return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        static constexpr uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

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
        Log("Settings::Set(): key or value is not UTF-8; not stored");
        return false;
    }
    TraceEvent("settings").Add("key", key).Add("value", value).Emit();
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
