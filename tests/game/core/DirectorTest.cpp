/*
 * Puts one chosen loadout at a time before a Director and checks which accident kinds it reports,
 * in which order, and what it logs on the way. The fixture builds the director first. Wear then
 * adds a catalogue whose single-item lists leave no doubt about the choice, and CalculateAccident
 * is asked for its verdict. Log captures are opened after the catalogue is built, because their
 * lines are compared whole and in order. Later tests take choices away, remove the catalogue, or
 * add a second director.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/core/Director.h"
#include "game/core/StaticData.h"

using AT = AccidentType;

namespace {

// The defaults pass every rule: all ids are 0 and the disc's 12000 is above the grinder's 11000. A
// test therefore sets only the fields it wants to fail.
struct Loadout {
    int face = 0, gloves = 0, apron = 0, grip = 0;
    int discRpm = 12000, grinderRpm = 11000;
    // The object to grind plays no part in any rule.
    int object = 0;
};

struct Fixture : ::testing::Test {
    test::TestWorld world;
    Director* director = nullptr;
    void SetUp() override { director = world.Create("Director")->Add<Director>(); }

    // Only the disc and the grinder are given an rpm; the other kinds are told apart by id and
    // leave it at 0.
    static LoadoutItemList One(LoadoutObjectType type, int id, int rpm = 0) {
        LoadoutItemInfo item;
        item.type = type;
        item.id = id;
        item.rpm = rpm;
        return {item};
    }
    // A catalogue whose lists each hold just the loadout's item, so that creation chooses it.
    StaticData* Wear(const Loadout& l) {
        // The lists are filled after Add, while creation is what makes the choice, so the scope
        // has to stay open until the last list is set. It closes on return.
        eng::BuildScope scope(world.scene());
        auto* d = world.Create("StaticData")->Add<StaticData>();
        d->headGearInfos = One(LoadoutObjectType::HeadGear, l.face);
        d->handGearInfos = One(LoadoutObjectType::HandGear, l.gloves);
        d->eyeWearInfos = One(LoadoutObjectType::EyeGear, l.apron);
        d->grinderGripInfos = One(LoadoutObjectType::Pose, l.grip);
        d->grinderDiscInfos = One(LoadoutObjectType::GrinderDisc, 0, l.discRpm);
        d->grinderInfos = One(LoadoutObjectType::Grinder, 0, l.grinderRpm);
        d->grindingObjectInfos = One(LoadoutObjectType::GrindingObject, l.object);
        return d;
    }
};

// Both vectors are compared whole, so an extra, missing or swapped entry fails the case.
struct Case {
    const char* what;
    Loadout loadout;
    std::vector<AT> kinds;
    std::vector<std::string> log;
};

// The disc rule writes its own Type line with the kinds found so far, and the closing Type line
// follows at the end. A lone DISCBREAK therefore shows the same line twice, while with everything
// wrong the first one lists only GRIPBREAK and DISCBREAK. The rpm cases fix the boundary: 9500 on
// a 9500 grinder passes, 9499 fails. For the grip both 0 and 3 pass.
TEST_F(Fixture, AccidentKindsComeInTheirFixedOrderWithTheirLogLines) {
    const Case cases[] = {
        {"safe", {}, {AT::NONE}, {"NONE", "Type: [NONE]"}},
        {"safe with the left-handed grip", {.grip = 3}, {AT::NONE}, {"NONE", "Type: [NONE]"}},
        {"disc rated exactly for the grinder",
         {.discRpm = 9500, .grinderRpm = 9500},
         {AT::NONE},
         {"NONE", "Type: [NONE]"}},
        {"disc one below the grinder",
         {.discRpm = 9499, .grinderRpm = 9500},
         {AT::DISCBREAK},
         {"DISCBREAK", "Type: [DISCBREAK]", "Type: [DISCBREAK]"}},
        {"one-handed grip", {.grip = 1}, {AT::GRIPBREAK}, {"GRIPBREAK", "Type: [GRIPBREAK]"}},
        {"grip 2", {.grip = 2}, {AT::GRIPBREAK}, {"GRIPBREAK", "Type: [GRIPBREAK]"}},
        {"grip 4", {.grip = 4}, {AT::GRIPBREAK}, {"GRIPBREAK", "Type: [GRIPBREAK]"}},
        {"grip -1", {.grip = -1}, {AT::GRIPBREAK}, {"GRIPBREAK", "Type: [GRIPBREAK]"}},
        {"face -1", {.face = -1}, {AT::FACEBREAK}, {"FACEBREAK", "Type: [FACEBREAK]"}},
        {"rubber gloves and a T-shirt",
         {.gloves = 1, .apron = 2},
         {AT::HANDBREAK, AT::BODYBREAK},
         {"HANDBREAK", "BODYBREAK", "Type: [HANDBREAK, BODYBREAK]"}},
        {"any object to grind is safe", {.object = 7}, {AT::NONE}, {"NONE", "Type: [NONE]"}},
        {"grip and disc",
         {.grip = 2, .discRpm = 6650, .grinderRpm = 11500},
         {AT::GRIPBREAK, AT::DISCBREAK},
         {"GRIPBREAK", "DISCBREAK", "Type: [GRIPBREAK, DISCBREAK]",
          "Type: [GRIPBREAK, DISCBREAK]"}},
        {"everything wrong",
         {.face = 2, .gloves = 2, .apron = 1, .grip = 1, .discRpm = 0, .grinderRpm = 1},
         {AT::GRIPBREAK, AT::DISCBREAK, AT::FACEBREAK, AT::HANDBREAK, AT::BODYBREAK},
         {"GRIPBREAK", "DISCBREAK", "Type: [GRIPBREAK, DISCBREAK]", "FACEBREAK", "HANDBREAK",
          "BODYBREAK", "Type: [GRIPBREAK, DISCBREAK, FACEBREAK, HANDBREAK, BODYBREAK]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each turn adds another catalogue to the same world, so the verdict has to follow the
        // newest one and not the first.
        Wear(c.loadout);
        eng::LogCapture log;
        EXPECT_EQ(director->CalculateAccident(), c.kinds);
        EXPECT_EQ(log.Lines(), c.log);
    }
}

TEST_F(Fixture, EveryMixOfFailedRulesKeepsTheFixedOrder) {
    const AT order[] = {AT::GRIPBREAK, AT::DISCBREAK, AT::FACEBREAK, AT::HANDBREAK, AT::BODYBREAK};
    // Each of the five bits breaks one rule, lowest bit first in the reporting order. Mask 18 is 2
    // + 16: the disc drops to 10999 under the grinder's 11000 and the apron becomes 1, so
    // DISCBREAK and then BODYBREAK are expected.
    for (int mask = 0; mask < 32; ++mask) {
        SCOPED_TRACE(mask);
        Loadout l;
        if (mask & 1) l.grip = 1;
        if (mask & 2) l.discRpm = l.grinderRpm - 1;
        if (mask & 4) l.face = 1;
        if (mask & 8) l.gloves = 1;
        if (mask & 16) l.apron = 1;
        Wear(l);
        std::vector<AT> expected;
        for (int bit = 0; bit < 5; ++bit)
            if (mask & (1 << bit)) expected.push_back(order[bit]);
        // NONE is an entry of its own and appears only for mask 0; the result is not an empty
        // list.
        if (expected.empty()) expected.push_back(AT::NONE);

        std::vector<AT> kinds = director->CalculateAccident();
        EXPECT_EQ(kinds, expected);
        // The rules are pure: asking again, in another order, answers the same.
        EXPECT_EQ(director->IsBodyAccident(), (mask & 16) != 0);
        EXPECT_EQ(director->IsGripAccident(), (mask & 1) != 0);
        EXPECT_EQ(director->CalculateAccident(), kinds);
    }
}

TEST_F(Fixture, AMissingChoiceIsJudgedUnprotected) {
    // Everything else in this loadout is safe, so the two kinds expected below can come only from
    // the two choices cleared here.
    StaticData* d = Wear({});
    d->selectedHeadGear = nullptr;
    d->selectedGrinder = nullptr;
    eng::LogCapture log;
    EXPECT_EQ(director->CalculateAccident(), (std::vector<AT>{AT::DISCBREAK, AT::FACEBREAK}));
    EXPECT_TRUE(log.Contains("Director::IsDiscBreak(): no grinder chosen"));
    EXPECT_TRUE(log.Contains("Director::IsFaceAccident(): no face protection chosen"));

    // No catalogue at all: nothing crashes, and nothing passes as safe.
    world.scene().Destroy(&d->sceneObject());
    // Destruction is finished by the step, so the director is asked again only after it.
    world.Step();
    EXPECT_EQ(director->CalculateAccident().size(), 5u);
}

// The disc rule reports both missing choices instead of stopping at the first, and does so while
// judging, before DISCBREAK is written.
TEST_F(Fixture, AMissingChoicesLineComesJustBeforeItsKind) {
    StaticData* d = Wear({.grip = 1});
    d->selectedHeadGear = nullptr;
    d->selectedGrinder = nullptr;
    d->selectedGrinderDisc = nullptr;
    eng::LogCapture log;
    director->CalculateAccident();
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "GRIPBREAK", "Director::IsDiscBreak(): no disc chosen; judged unprotected",
                  "Director::IsDiscBreak(): no grinder chosen; judged unprotected", "DISCBREAK",
                  "Type: [GRIPBREAK, DISCBREAK]",
                  "Director::IsFaceAccident(): no face protection chosen; judged unprotected",
                  "FACEBREAK", "Type: [GRIPBREAK, DISCBREAK, FACEBREAK]"}));

    // Each rule asked on its own writes its own lines.
    log.Clear();
    // Asked directly, a rule writes neither its kind nor a Type line; those come from
    // CalculateAccident. The hand rule adds nothing, as gloves are still chosen.
    EXPECT_TRUE(director->IsDiscBreak());
    EXPECT_FALSE(director->IsHandAccident());
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "Director::IsDiscBreak(): no disc chosen; judged unprotected",
                               "Director::IsDiscBreak(): no grinder chosen; judged unprotected"}));
}

TEST_F(Fixture, TheFirstDirectorStaysShared) {
    EXPECT_EQ(Director::SharedDirector.Get(), director);
    eng::SceneObject* second = world.Create("Director2");
    second->Add<Director>();
    EXPECT_EQ(Director::SharedDirector.Get(), director);
    // The newcomer is marked as soon as its Director is added, but stays in the scene until the
    // next step. Its whole object goes, not just the component.
    EXPECT_TRUE(second->IsDestroying());
    world.Step();
    EXPECT_EQ(world.scene().Find("Director2"), nullptr);
    EXPECT_EQ(Director::SharedDirector.Get(), director);
}

}  // namespace
