// The localization resource comes from translators' files: whatever its text, every lookup in
// every language gives exactly the string the resource holds for that language and key, or
// nothing, and a localized label shows that text or keeps its own.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Services.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizedText.h"

namespace {
using nlohmann::json;

// The text the resource holds for `language` and `key`, read straight from the parsed JSON.
std::optional<std::string> Expected(const json& resource, const std::string& language,
                                    const std::string& key) {
    if (!resource.is_object()) return std::nullopt;
    for (const auto& [name, table] : resource.items()) {
        if (name != language || !table.is_object()) continue;
        for (const auto& [k, text] : table.items())
            if (k == key && text.is_string()) return text.get<std::string>();
    }
    return std::nullopt;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::LogRouter::SetStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const json resource = json::parse(text, nullptr, /*allow_exceptions=*/false);

    // Languages and keys to look up: the resource's own (a few) and some it lacks.
    std::vector<std::string> languages = {"English", "", "Klingon"};
    std::vector<std::string> keys = {"Fact", "", "Hello"};
    if (resource.is_object()) {
        for (const auto& [language, table] : resource.items()) {
            if (languages.size() >= 16) break;
            languages.push_back(language);
            if (!table.is_object()) continue;
            for (const auto& [key, value] : table.items()) {
                if (keys.size() >= 64) break;
                keys.push_back(key);
            }
        }
    }

    test::TestWorld world(eng::EngineConfig{}, 1.0f / 60.0f, test::TestWorld::kBare);
    auto resources = std::make_shared<eng::MemoryResources>();
    resources->Add("AllLanguageText", text);
    eng::ProvideService<eng::Resources>(world.engine(), resources);
    // The first language comes from the setting, as at the start of a run.
    eng::ProvideService<eng::SettingsStore>(
        world.engine(), std::make_shared<eng::MemorySettingsStore>(
                            eng::SettingsStore::Map{{"Language", languages.back()}}));

    eng::ui::Text* label = nullptr;
    {
        eng::BuildScope scope(world.scene());
        eng::SceneObject* go = world.Create("Label");
        label = go->Add<eng::ui::Text>();
        label->text = "scene text";
        go->Add<LocalizedText>()->localizationKey = keys.back();
    }
    world.Step();

    // The label took its first text from the stored language when it came to life.
    std::string shown = "scene text";
    if (auto t = Expected(resource, languages.back(), keys.back())) shown = *t;
    for (const std::string& language : languages) {
        if (language != Localization::currentLanguage()) Localization::ChangeLanguage(language);
        for (const std::string& key : keys)
            if (Localization::LocalizedString(key) != Expected(resource, language, key))
                __builtin_trap();
        // The label follows every change to a language that has its text.
        if (auto t = Expected(resource, language, keys.back())) shown = *t;
        if (label->text != shown) __builtin_trap();
    }
    return 0;
}
