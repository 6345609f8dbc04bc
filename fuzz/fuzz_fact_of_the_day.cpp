// The fact of the day reads "PlayDate" and "list" back from the settings, which a player or a
// damaged file may have changed: whatever they hold, the start screen shows the list's entry
// for today when there is a valid one, starts a new cycle when the stored one is over or
// missing, and never shows anything but one of the 33 facts.
//
// Input: byte 0 picks how "PlayDate" is stored (0: missing, 1: the rest of the first line as
// text, else: an offset from now in seconds, bytes 1-4); the second line is the "list".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DeviceFacts.h"
#include "engine/platform/LocalDateTime.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Services.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/localization/Localization.h"
#include "game/ui/RizurIvovideTip.h"

namespace {
constexpr int kFacts = RizurIvovideTip::kFactCount;

// A clock at a fixed moment and a generator drawn from the input.
class FixedDevice : public eng::DeviceFacts {
  public:
    eng::LocalDateTime now;
    uint32_t state = 1;
    std::string SystemLanguage() const override { return "Index"; }
    eng::LocalDateTime Now() const override { return now; }
    float RandomValue() override { return static_cast<float>(Next() % 1000) / 1000.0f; }
    int RandomRange(int minInclusive, int maxExclusive) override {
        if (maxExclusive <= minInclusive) return minInclusive;
        return minInclusive +
               static_cast<int>(Next() % static_cast<uint32_t>(maxExclusive - minInclusive));
    }

  private:
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

// Each fact shows as its number, so the label names the fact it shows.
std::string IndexResource() {
    nlohmann::json index = {{"Fact", "Fact"}};
    const auto& facts = RizurIvovideTip::FactTable();
    for (size_t i = 0; i < facts.size(); ++i)
        index[facts[i]] = std::to_string(i);
    return nlohmann::json{{"Index", index}}.dump();
}

// The entries of a stored order: the text between commas, and what follows the last one.
std::vector<std::string> Entries(const std::string& list) {
    std::vector<std::string> out(1);
    for (char c : list) {
        if (c == ',')
            out.emplace_back();
        else
            out.back() += c;
    }
    return out;
}

// An entry's fact: its digits as a number, when that is one of the facts.
std::optional<int> FactOf(const std::string& entry) {
    int64_t n = 0;
    bool digits = false;
    for (char c : entry) {
        if (c < '0' || c > '9') continue;
        digits = true;
        n = std::min<int64_t>(n * 10 + (c - '0'), 1000);
    }
    if (!digits || n >= kFacts) return std::nullopt;
    return static_cast<int>(n);
}

bool IsPermutation(const std::string& list) {
    std::vector<std::string> entries = Entries(list);
    if (entries.size() != kFacts + 1 || !entries.back().empty()) return false;
    std::vector<bool> seen(kFacts);
    for (int i = 0; i < kFacts; ++i) {
        const std::string& e = entries[static_cast<size_t>(i)];
        std::optional<int> f = FactOf(e);
        if (!f || std::to_string(*f) != e || seen[static_cast<size_t>(*f)]) return false;
        seen[static_cast<size_t>(*f)] = true;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::LogRouter::SetStderr(false);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t newline = std::min(input.find('\n'), input.size());
    // The first line after its mode byte (empty when the mode byte is the newline itself).
    const std::string head = newline > 0 ? input.substr(1, newline - 1) : "";
    const std::string list = newline < input.size() ? input.substr(newline + 1) : "";

    auto device = std::make_shared<FixedDevice>();
    device->now = eng::LocalDateTime::FromUnix(1718452800);  // 2024-06-15 12:00 UTC
    device->state = static_cast<uint32_t>(size);
    eng::SettingsStore::Map stored;
    if (data[0] == 1) {
        stored["PlayDate"] = head;
    } else if (data[0] != 0) {
        int32_t offset = 0;
        std::memcpy(&offset, head.data(), std::min<size_t>(sizeof offset, head.size()));
        stored["PlayDate"] = device->now.PlusSeconds(-int64_t{offset}).ToText();
    }
    if (newline < input.size()) stored["list"] = list;

    test::TestWorld world(eng::EngineConfig{}, 1.0f / 60.0f, test::TestWorld::kBare);
    auto settings = std::make_shared<eng::MemorySettingsStore>(stored);
    eng::ProvideService<eng::SettingsStore>(world.engine(), settings);
    eng::ProvideService<eng::DeviceFacts>(world.engine(), device);
    auto resources = std::make_shared<eng::MemoryResources>();
    resources->Add("AllLanguageText", IndexResource());
    eng::ProvideService<eng::Resources>(world.engine(), resources);
    Localization::currentLanguage() = "Index";

    eng::ui::Text* label = nullptr;
    {
        eng::BuildScope scope(world.scene());
        eng::SceneObject* go = world.Create("FactLabel");
        label = go->Add<eng::ui::Text>();
        label->text = "scene text";
        go->Add<RizurIvovideTip>()->tipText = label;
    }
    world.Step();

    const auto storedDate = stored.count("PlayDate") ? eng::LocalDateTime::Parse(stored["PlayDate"])
                                                     : std::optional<eng::LocalDateTime>();
    if (stored.count("PlayDate") && !storedDate) {
        // Unreadable: nothing shown, nothing stored.
        if (label->text != "scene text" || settings->All() != stored) __builtin_trap();
        return 0;
    }
    // Which fact the label shows; every label is one of the facts.
    const std::string prefix = std::string("Fact") + RizurIvovideTip::FactSeparator();
    if (label->text.compare(0, prefix.size(), prefix) != 0) __builtin_trap();
    const std::optional<int> shown = FactOf(label->text.substr(prefix.size()));
    if (!shown || label->text != prefix + std::to_string(*shown)) __builtin_trap();

    const int64_t days = storedDate ? eng::WholeDaysBetween(*storedDate, device->now) : 0;
    if (!storedDate || days > kFacts - 1) {
        // A new cycle from now: a new order, and its first entry is shown.
        const std::string order = settings->GetOr("list", "");
        if (settings->GetOr("PlayDate", "") != device->now.ToText() || !IsPermutation(order) ||
            FactOf(Entries(order)[0]) != shown)
            __builtin_trap();
        return 0;
    }
    // Within the cycle: nothing changes, and today's entry is shown when it names a fact.
    if (settings->All() != stored) __builtin_trap();
    const std::vector<std::string> entries = Entries(list);
    if (days >= 0 && static_cast<size_t>(days) < entries.size()) {
        const std::optional<int> today = FactOf(entries[static_cast<size_t>(days)]);
        if (shown != today.value_or(0)) __builtin_trap();
    }
    return 0;
}
