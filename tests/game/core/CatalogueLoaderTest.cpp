// The catalogue loader: the designer's file fills all seven lists in order with types set;
// bad lists and items are left out with a line naming them while the rest loads.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/core/StaticData.h"
#include "game/model/CatalogueLoader.h"

namespace {

std::string ReadAsset(const std::string& name) {
    // The path starts at the source tree named at build time, so the working directory does not
    // matter. A file that cannot be opened gives an empty string here without an error; the size
    // checks on the lists then fail instead.
    std::ifstream in(std::string(GS_SOURCE_DIR) + "/assets/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

StaticData* MakeCatalogue(test::TestWorld& world, std::string_view text,
                          CatalogueLoadReport* report = nullptr) {
    // The scope closes on return, after LoadCatalogue has filled the lists, so the component is
    // added and loaded within one build.
    eng::BuildScope build(world.scene());
    auto* d = world.Create("StaticData")->Add<StaticData>();
    CatalogueLoadReport r = LoadCatalogue(text, *d);
    if (report) *report = r;
    return d;
}

}  // namespace

TEST(CatalogueLoader, TheDesignersFileFillsEveryListAndTheFirstItemsAreChosen) {
    test::TestWorld world;
    eng::LogCapture log;
    CatalogueLoadReport report;
    StaticData* d = MakeCatalogue(world, ReadAsset("Catalogue.json"), &report);
    // The macro evaluates the streamed message only when the check fails, so front() is not called
    // on an empty list of lines.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
    EXPECT_EQ(report.skipped, 0);
    EXPECT_EQ(d->eyeWearInfos.size(), 3u);
    EXPECT_EQ(d->grinderInfos.size(), 5u);
    EXPECT_EQ(d->grinderDiscInfos.size(), 4u);
    // The grips keep their carousel order, which is not the order of their ids.
    ASSERT_EQ(d->grinderGripInfos.size(), 4u);
    const int gripIds[] = {0, 1, 3, 2};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(d->grinderGripInfos[i].id, gripIds[i]);
        EXPECT_EQ(d->grinderGripInfos[i].type, LoadoutObjectType::Pose);
    }
    for (const LoadoutItemInfo& grinder : d->grinderInfos)
        EXPECT_GT(grinder.rpm, 0);
    // The selection is an address inside the list, not a copy of the item, so the list must keep
    // its storage once the choice is made.
    EXPECT_EQ(d->selectedGrinder, &d->grinderInfos[0]);
    EXPECT_EQ(d->selectedGrip->id, 0);
}

TEST(CatalogueLoader, BadDataIsLeftOutWithALineAndTheRestLoads) {
    struct Case {
        const char* name;
        std::string json;
        // The expected length of eyeWearInfos. The disc case fills another list, so it has 0 here
        // whatever happens to its disc.
        size_t apronItems;
        // Compared whole and in order, so an extra line fails too. A known list whose items were
        // all left out adds a second line, "has no items"; a value that is not a list gets just
        // the one line, and so does the unknown list, even though it is empty.
        std::vector<std::string> lines;
    };
    // Complete for eyewear but without an rpm, so the same text serves as the good item in one
    // list and the bad one in grinderDiscInfos. Used twice in a list, its id 0 repeats: the first
    // copy stays, the second is left out, and the size is 1.
    const std::string ok = R"({"id": 0, "name": "A", "description": "D", "selectedItemInfo": "S"})";
    const Case cases[] = {
        {"not json",
         "{oops",
         0,
         {"LoadCatalogue(): the catalogue is not a JSON object; no items loaded"}},
        {"not an object",
         "[1, 2]",
         0,
         {"LoadCatalogue(): the catalogue is not a JSON object; no items loaded"}},
        {"list not a list",
         R"({"eyeWearInfos": 3})",
         0,
         {"LoadCatalogue(): 'eyeWearInfos' is not a list; left as it was"}},
        {"unknown list",
         R"({"hats": [], "eyeWearInfos": [)" + ok + "]}",
         1,
         {"LoadCatalogue(): unknown list 'hats' ignored"}},
        {"item without id",
         R"({"eyeWearInfos": [{"name": "A"}, )" + ok + "]}",
         1,
         {"LoadCatalogue(): eyeWearInfos item 0 has no whole-number id; left out"}},
        {"text not a string",
         R"({"eyeWearInfos": [{"id": 1, "name": 5, "description": "", "selectedItemInfo": ""}]})",
         0,
         {"LoadCatalogue(): eyeWearInfos item 0 has no text 'name'; left out",
          "LoadCatalogue(): 'eyeWearInfos' has no items"}},
        {"repeated id",
         R"({"eyeWearInfos": [)" + ok + ", " + ok + "]}",
         1,
         {"LoadCatalogue(): eyeWearInfos item 1 repeats id 0; left out"}},
        {"disc without rpm",
         R"({"grinderDiscInfos": [)" + ok + "]}",
         0,
         {"LoadCatalogue(): grinderDiscInfos item 0 has no positive rpm; left out",
          "LoadCatalogue(): 'grinderDiscInfos' has no items"}},
        {"id out of range",
         R"({"eyeWearInfos": [{"id": 99999999999, "name": "", "description": "", "selectedItemInfo": ""}]})",
         0,
         {"LoadCatalogue(): eyeWearInfos item 0 has no whole-number id; left out",
          "LoadCatalogue(): 'eyeWearInfos' has no items"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld world;
        // A fresh capture for each case, opened before the load, keeps the lines of one case out
        // of the next one's comparison.
        eng::LogCapture log;
        StaticData* d = MakeCatalogue(world, c.json);
        EXPECT_EQ(d->eyeWearInfos.size(), c.apronItems);
        EXPECT_EQ(log.Lines(), c.lines);
    }
}

TEST(CatalogueLoader, AMissingResourceIsALine) {
    test::TestWorld world;
    eng::LogCapture log;
    eng::BuildScope build(world.scene());
    auto* d = world.Create("StaticData")->Add<StaticData>();
    // A missing resource must come back as a report with parsed false, not as an exception, so a
    // caller can carry on.
    auto report = LoadCatalogueResource(*d, "NoSuchCatalogue");
    EXPECT_FALSE(report.parsed);
    EXPECT_TRUE(log.Contains("LoadCatalogueResource(): no catalogue resource 'NoSuchCatalogue'"));
}
