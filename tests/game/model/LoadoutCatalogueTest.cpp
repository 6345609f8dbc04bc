// The plain catalogue with no scene: its choices as a loadout value, item handles that know
// when their catalogue is gone, and the designer's file judged by the rules.

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/model/AccidentRules.h"
#include "game/model/CatalogueLoader.h"
#include "game/model/ItemRef.h"
#include "game/model/LoadoutCatalogue.h"

using AT = AccidentType;
using LOT = LoadoutObjectType;
using model::Judge;
using model::Loadout;
using model::LoadoutChoice;

namespace {

LoadoutItemList Items(LOT type, std::vector<int32_t> ids, int32_t rpm = 0) {
    LoadoutItemList list;
    for (int32_t id : ids) {
        LoadoutItemInfo item;
        item.type = type;
        item.id = id;
        item.rpm = rpm + id;
        item.name = "item " + std::to_string(id);
        list.push_back(item);
    }
    return list;
}

void Fill(LoadoutCatalogue& c) {
    for (int t = 0; t <= static_cast<int>(LOT::Pose); ++t)
        c.ListOf(static_cast<LOT>(t)) = Items(static_cast<LOT>(t), {3, 1, 2}, 1000 * (t + 1));
}

TEST(LoadoutCatalogue, ItsChoicesAreOneLoadoutValue) {
    LoadoutCatalogue c;
    Fill(c);
    EXPECT_EQ(c.Chosen(), Loadout{}) << "nothing is chosen before Reset";

    c.Reset();
    c.selectedGrinder = &c.grinderInfos[2];
    c.handGearInfos.clear();  // a list that loses its items loses its choice
    const Loadout l = c.Chosen();
    ASSERT_TRUE(l.grip);
    EXPECT_EQ(*l.grip, (LoadoutChoice{.id = 3, .rpm = 7003, .name = "item 3"}));
    ASSERT_TRUE(l.grinder);
    EXPECT_EQ(*l.grinder, (LoadoutChoice{.id = 2, .rpm = 6002, .name = "item 2"}));
    EXPECT_EQ(l.handGear, std::nullopt);
    for (LOT type : {LOT::EyeGear, LOT::HeadGear, LOT::GrinderDisc, LOT::GrindingObject}) {
        ASSERT_TRUE(l.Of(type)) << static_cast<int>(type);
        EXPECT_EQ(l.Of(type)->id, 3);
    }

    // A value: later changes to the catalogue leave it as it was.
    c.selectedGrip = &c.grinderGripInfos[1];
    EXPECT_EQ(l.grip->id, 3);
    EXPECT_EQ(c.Chosen().grip->id, 1);
}

TEST(LoadoutCatalogue, HandlesReadEmptyOnceTheirCatalogueIsGone) {
    // The same storage for the old catalogue and the new one: an address is not an identity.
    std::optional<LoadoutCatalogue> c;
    c.emplace();
    Fill(*c);
    const ItemRef grip = &c->grinderGripInfos[1];
    ASSERT_TRUE(grip);
    EXPECT_EQ(grip->id, 1);

    c.reset();
    EXPECT_FALSE(grip);
    c.emplace();
    Fill(*c);
    EXPECT_FALSE(grip) << "a new catalogue where the old one was is not the old one";
    EXPECT_EQ(grip, nullptr);
}

TEST(LoadoutCatalogue, AnItemOfAnyLiveCatalogueCanBeChosen) {
    LoadoutCatalogue first, second;
    Fill(first);
    Fill(second);
    eng::LogCapture log;
    const ItemRef a = &first.grinderDiscInfos[2];
    const ItemRef b = &second.grinderDiscInfos[2];
    EXPECT_EQ(a, &first.grinderDiscInfos[2]);
    EXPECT_EQ(b, &second.grinderDiscInfos[2]);
    EXPECT_EQ(a.Type(), LOT::GrinderDisc);
    EXPECT_EQ(a.Index(), 2u);
    EXPECT_TRUE(log.Lines().empty());

    // An item of no catalogue is refused with its line.
    LoadoutItemInfo loose = first.grinderDiscInfos[0];
    loose.name = "Loose";
    const ItemRef none = &loose;
    EXPECT_FALSE(none);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "ItemRef: 'Loose' is not an item of the catalogue; nothing chosen"});
}

std::string DesignersCatalogue() {
    std::ifstream in(std::string(GS_SOURCE_DIR) + "/assets/Catalogue.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the designer's catalogue teaches: which items of each category the rules pass, each
// tried in an otherwise safe loadout at the grinder's top speed.
TEST(LoadoutCatalogue, TheDesignersFileJudgedWithoutAScene) {
    LoadoutCatalogue c;
    eng::LogCapture log;
    const CatalogueLoadReport report = LoadCatalogue(DesignersCatalogue(), c);
    ASSERT_TRUE(report.parsed);
    EXPECT_EQ(report.skipped, 0);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    c.Reset();
    ASSERT_FALSE(c.grinderInfos.empty());
    c.selectedGrinder = &c.grinderInfos.back();
    EXPECT_EQ(c.selectedGrinder->rpm, 11500);
    EXPECT_EQ(Judge(c.Chosen()), std::vector<AT>{AT::NONE}) << "the first items are safe";

    struct Row {
        LOT type;
        ItemRef LoadoutCatalogue::*choice;
        std::set<std::string> passed;
    };
    const Row rows[] = {
        {LOT::EyeGear, &LoadoutCatalogue::selectedEyeWear, {"Leather apron"}},
        {LOT::HandGear, &LoadoutCatalogue::selectedHandGear, {"Leather work gloves"}},
        {LOT::HeadGear, &LoadoutCatalogue::selectedHeadGear, {"Face shield and safety glasses"}},
        {LOT::GrinderDisc,
         &LoadoutCatalogue::selectedGrinderDisc,
         {"125 mm cutting disc, max 12,250 RPM", "125 mm high-speed cutting disc, max 15,300 RPM"}},
        {LOT::GrindingObject,
         &LoadoutCatalogue::selectedGrindingObject,
         {"Steel pipe", "Rusted bolt", "Weld seam"}},
        {LOT::Pose,
         &LoadoutCatalogue::selectedGrip,
         {"Both hands, side handle", "Both hands, side handle left"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.type));
        const ItemRef safe = c.*row.choice;
        std::set<std::string> passed;
        for (size_t i = 0; i < c.ListOf(row.type).size(); ++i) {
            c.*row.choice = ItemRef::At(c, row.type, i);
            if (Judge(c.Chosen()) == std::vector<AT>{AT::NONE})
                passed.insert((c.*row.choice)->name);
        }
        EXPECT_EQ(passed, row.passed);
        c.*row.choice = safe;
    }
}

}  // namespace
