#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/core/StaticData.h"

using LOT = LoadoutObjectType;

namespace {

LoadoutItemList ThreeOf(LOT type) {
    LoadoutItemList list;
    for (int id = 0; id < 3; ++id) {
        LoadoutItemInfo item;
        item.type = type;
        item.id = id;
        list.push_back(item);
    }
    return list;
}

struct Catalogue : ::testing::Test {
    test::TestWorld world;

    // Builds a catalogue the way the scene does: every list set before it is created.
    StaticData* Make(bool withGrips = true) {
        eng::BuildScope scope(world.scene());
        auto* d = world.Create("StaticData")->Add<StaticData>();
        d->eyeWearInfos = ThreeOf(LOT::EyeGear);
        d->handGearInfos = ThreeOf(LOT::HandGear);
        d->headGearInfos = ThreeOf(LOT::HeadGear);
        d->grinderDiscInfos = ThreeOf(LOT::GrinderDisc);
        d->grindingObjectInfos = ThreeOf(LOT::GrindingObject);
        d->grinderInfos = ThreeOf(LOT::Grinder);
        if (withGrips) d->grinderGripInfos = ThreeOf(LOT::Pose);
        return d;
    }
};

// Category, its list and its current choice, by hand rather than through the lookups.
struct CategoryRow {
    LOT type;
    LoadoutItemList StaticData::*list;
    ItemRef StaticData::*choice;
};
const CategoryRow kCategories[] = {
    {LOT::EyeGear, &StaticData::eyeWearInfos, &StaticData::selectedEyeWear},
    {LOT::HandGear, &StaticData::handGearInfos, &StaticData::selectedHandGear},
    {LOT::HeadGear, &StaticData::headGearInfos, &StaticData::selectedHeadGear},
    {LOT::GrinderDisc, &StaticData::grinderDiscInfos, &StaticData::selectedGrinderDisc},
    {LOT::GrindingObject, &StaticData::grindingObjectInfos, &StaticData::selectedGrindingObject},
    {LOT::Grinder, &StaticData::grinderInfos, &StaticData::selectedGrinder},
    {LOT::Pose, &StaticData::grinderGripInfos, &StaticData::selectedGrip},
};

TEST_F(Catalogue, CreationPublishesItAndChoosesTheFirstItemOfEveryList) {
    StaticData* d = Make();
    EXPECT_EQ(StaticData::data.Get(), d);
    for (const CategoryRow& row : kCategories) {
        SCOPED_TRACE(static_cast<int>(row.type));
        LoadoutItemList& list = d->*row.list;
        ASSERT_EQ(list.size(), 3u);
        // A reference into the list, not a copy.
        EXPECT_EQ(d->*row.choice, &list.front());
        EXPECT_EQ(d->CategoryWithType(row.type), &list);
        EXPECT_EQ(d->SelectedCategoryWithType(row.type), &list.front());
        EXPECT_EQ(list.front().type, row.type);
    }
}

TEST_F(Catalogue, AnEmptyListLeavesItsChoiceAlone) {
    StaticData* d = Make(/*withGrips=*/false);
    EXPECT_EQ(d->selectedGrip, nullptr);
    for (const CategoryRow& row : kCategories) {
        if (row.type != LOT::Pose) {
            EXPECT_NE(d->*row.choice, nullptr);
        }
    }

    // Reset puts the player's choices back on the first items, but an empty list's choice
    // stays whatever it was.
    d->grinderGripInfos = ThreeOf(LOT::Pose);
    d->selectedGrip = &d->grinderGripInfos[1];
    d->grinderGripInfos.clear();
    d->selectedHandGear = &d->handGearInfos[2];
    d->Reset();
    EXPECT_EQ(d->selectedHandGear, &d->handGearInfos[0]);
    d->grinderGripInfos = ThreeOf(LOT::Pose);
    EXPECT_EQ(d->selectedGrip, &d->grinderGripInfos[1]) << "the old choice, found again";
}

TEST_F(Catalogue, ChoicesSurviveChangesToTheLists) {
    StaticData* d = Make();
    d->selectedGrip = &d->grinderGripInfos[2];
    d->selectedGrinderDisc = &d->grinderDiscInfos[1];
    ItemRef shown = &d->handGearInfos[1];  // a carousel entry's item

    // Growing the lists moves their items (a reallocation every few pushes).
    for (int id = 10; id < 200; ++id) {
        LoadoutItemInfo more;
        more.id = id;
        d->grinderGripInfos.push_back(more);
        d->grinderDiscInfos.insert(d->grinderDiscInfos.begin(), more);
        d->handGearInfos.push_back(more);
    }
    EXPECT_EQ(d->selectedGrip->id, 2);
    EXPECT_EQ(d->selectedGrip, &d->grinderGripInfos[2]);
    EXPECT_EQ(d->selectedGrinderDisc->id, 1) << "found again by its id after an insertion";
    EXPECT_EQ(shown->id, 1);

    // An item that leaves its list leaves its handles empty, never pointing at freed memory.
    d->grinderGripInfos.erase(d->grinderGripInfos.begin() + 2);
    d->handGearInfos.clear();
    d->handGearInfos.shrink_to_fit();
    EXPECT_EQ(d->selectedGrip, nullptr);
    EXPECT_FALSE(shown);

    // The rules read a missing choice as unprotected instead of crashing.
    EXPECT_EQ(d->SelectedCategoryWithType(LOT::Pose), nullptr);
}

TEST_F(Catalogue, AChoiceIsAlwaysAnItemOfTheCatalogue) {
    StaticData* d = Make();
    eng::LogCapture log;
    LoadoutItemInfo copy = d->grinderGripInfos[1];
    copy.name = "Copy";
    d->selectedGrip = &copy;
    EXPECT_EQ(d->selectedGrip, nullptr);
    EXPECT_EQ(log.Lines(), std::vector<std::string>{
                               "ItemRef: 'Copy' is not an item of the catalogue; nothing chosen"});
}

TEST_F(Catalogue, LookupsOutsideTheSevenCategoriesAreEmpty) {
    StaticData* d = Make();
    for (int v : {7, -1, 100}) {
        EXPECT_EQ(d->CategoryWithType(static_cast<LOT>(v)), nullptr) << v;
        EXPECT_EQ(d->SelectedCategoryWithType(static_cast<LOT>(v)), nullptr) << v;
    }
}

TEST_F(Catalogue, LookupsAnswerFromTheLatestCatalogueWhicheverIsAsked) {
    StaticData* first = Make();
    StaticData* second = Make();
    EXPECT_EQ(StaticData::data.Get(), second);
    EXPECT_EQ(first->CategoryWithType(LOT::Grinder), &second->grinderInfos);
    EXPECT_EQ(first->SelectedCategoryWithType(LOT::Pose), &second->grinderGripInfos[0]);

    // Once the catalogue is gone there is nothing to answer from.
    world.scene().Destroy(&second->sceneObject());
    world.Step();
    EXPECT_FALSE(StaticData::data);
    EXPECT_EQ(first->CategoryWithType(LOT::Grinder), nullptr);
}

TEST(CatalogueAccidentCategory, EachAccidentNamesTheCategoryToChange) {
    const std::pair<int, LOT> cases[] = {
        {0, LOT::Pose},         // NONE
        {1, LOT::GrinderDisc},  // DISCBREAK
        {2, LOT::HandGear},     // HANDBREAK
        {3, LOT::HeadGear},     // FACEBREAK
        {4, LOT::EyeGear},      // BODYBREAK: the apron category
        {5, LOT::Pose},         // GRIPBREAK
        {9, LOT::Pose},        {-1, LOT::Pose},
    };
    for (auto [value, expected] : cases)
        EXPECT_EQ(StaticData::GetItemTypeForAccident(static_cast<AccidentType>(value)), expected)
            << value;
}

}  // namespace
