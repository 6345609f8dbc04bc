#pragma once
// A stepped world whose localization resource and settings are given by the test. The
// localization store's state lives with the world's engine, so every world starts unread.

#include <memory>
#include <optional>
#include <string>

#include "TestWorld.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Services.h"
#include "engine/platform/SettingsStore.h"

namespace loctest {

// Two languages and the odd entries the store must cope with.
inline const char* kSampleResource = R"({
  "English": {"Fact": "Fact", "Line\nbreak": "Line\nbreak", "Empty": "", "Hello": "Hello",
              "Bye": "Bye", "Count": 3, "Flag": true},
  "German": {"Fact": "Fakt", "Line\nbreak": "Zeilen\numbruch", "Hello": "Hallo"},
  "Klingon": "not a table",
  "Nothing": null,
  "Listed": ["Fact"],
  "version": 2
})";

struct LocalizationWorld {
    test::TestWorld world;
    std::shared_ptr<eng::MemoryResources> resources = std::make_shared<eng::MemoryResources>();
    std::shared_ptr<eng::MemorySettingsStore> settings;

    explicit LocalizationWorld(std::optional<std::string> resource = kSampleResource,
                               eng::SettingsStore::Map stored = {})
        : settings(std::make_shared<eng::MemorySettingsStore>(std::move(stored))) {
        if (resource) resources->Add("AllLanguageText", *resource);
        eng::ProvideService<eng::Resources>(world.engine(), resources);
        eng::ProvideService<eng::SettingsStore>(world.engine(), settings);
    }
};

}  // namespace loctest
