// The designer's catalogue file: whatever its text, loading never crashes; a list it names as
// an array takes exactly the items that read (in their order, each id once, with its category,
// discs and grinders with a positive rpm), every other item and list is counted as left out,
// and the lists it does not replace stay as they were.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/core/StaticData.h"
#include "game/model/CatalogueLoader.h"

namespace {
using nlohmann::json;

struct List {
    const char* key;
    LoadoutObjectType type;
    bool rpm;
};
constexpr List kLists[] = {
    {"eyeWearInfos", LoadoutObjectType::EyeGear, false},
    {"handGearInfos", LoadoutObjectType::HandGear, false},
    {"headGearInfos", LoadoutObjectType::HeadGear, false},
    {"grinderDiscInfos", LoadoutObjectType::GrinderDisc, true},
    {"grindingObjectInfos", LoadoutObjectType::GrindingObject, false},
    {"grinderInfos", LoadoutObjectType::Grinder, true},
    {"grinderGripInfos", LoadoutObjectType::Pose, false},
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        eng::LogRouter::SetStderr(false);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const json root = json::parse(text, nullptr, /*allow_exceptions=*/false);

    test::TestWorld world(eng::EngineConfig{}, 1.0f / 60.0f, test::TestWorld::kBare);
    StaticData* d = nullptr;
    CatalogueLoadReport report;
    {
        eng::BuildScope scope(world.scene());
        d = world.Create("StaticData")->Add<StaticData>();
        // One item in every list beforehand, to see which lists were replaced.
        for (const List& l : kLists) {
            LoadoutItemInfo before;
            before.type = l.type;
            before.id = -12345;
            before.name = "before";
            d->ListOf(l.type) = {before};
        }
        report = LoadCatalogue(text, *d);
    }
    world.Step();

    if (report.parsed != root.is_object()) __builtin_trap();
    int items = 0, skipped = 0;
    for (const List& l : kLists) {
        const LoadoutItemList& got = d->ListOf(l.type);
        const bool replaced = root.is_object() && root.contains(l.key) && root[l.key].is_array();
        if (!replaced) {
            if (got.size() != 1 || got[0].id != -12345 || got[0].name != "before") __builtin_trap();
            if (root.is_object() && root.contains(l.key)) ++skipped;
            continue;
        }
        const json& source = root[l.key];
        if (got.size() > source.size()) __builtin_trap();
        items += static_cast<int>(got.size());
        skipped += static_cast<int>(source.size() - got.size());
        // The loaded items appear in the source in the same order.
        size_t at = 0;
        std::set<int32_t> ids;
        for (const LoadoutItemInfo& item : got) {
            if (item.type != l.type || !ids.insert(item.id).second) __builtin_trap();
            if (l.rpm && item.rpm <= 0) __builtin_trap();
            while (at < source.size() &&
                   !(source[at].is_object() && source[at].value("id", json()) == item.id &&
                     source[at].value("name", json()) == item.name))
                ++at;
            if (at == source.size()) __builtin_trap();
            ++at;
        }
        // Each list's choice starts on its first item.
        const LoadoutItemInfo* chosen = d->SelectedCategoryWithType(l.type);
        if (!got.empty() && chosen != &got[0]) __builtin_trap();
    }
    if (report.items != items || report.skipped != skipped) __builtin_trap();
    return 0;
}
