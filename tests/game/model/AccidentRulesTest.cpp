// The accident rules on loadout values alone, with no scene: each rule, their fixed order, a
// loadout with every fault, the safe loadout, and choices that are missing.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/model/AccidentRules.h"
#include "game/model/ItemIds.h"
#include "game/model/Loadout.h"

using AT = AccidentType;
using LOT = LoadoutObjectType;
using model::Causes;
using model::ChoicesReadBy;
using model::Judge;
using model::kRuleOrder;
using model::Loadout;
using model::LoadoutChoice;

namespace {

using Field = std::optional<LoadoutChoice> Loadout::*;

// Makes a choice from an id and a rating, which stays 0 for items that need none. An id has
// meaning only within its category: 1 is the one-handed grip, the rubber gloves or the nylon
// jacket, depending on the field it is put in.
LoadoutChoice Item(int32_t id, int32_t rpm = 0) {
    return {.id = id, .rpm = rpm, .name = "item " + std::to_string(id)};
}

// The protective gear, a safe grip, and a disc rated above the grinder's speed.
Loadout Safe() {
    // Designated initializers must follow the order in which Loadout declares its fields. The
    // eyeWear field holds the apron, so a fault in it counts for the body rule, not the face rule.
    // The disc's 12250 exceeds the grinder's 11500 by 750.
    return {.eyeWear = Item(ItemId::kProtectiveApron),
            .handGear = Item(ItemId::kProtectiveGloves),
            .headGear = Item(ItemId::kProtectiveFaceGear),
            .grinderDisc = Item(0, 12250),
            .grindingObject = Item(0),
            .grinder = Item(4, 11500),
            .grip = Item(ItemId::kSafeGrip)};
}

// The safe loadout with some choices changed (nullopt: nothing chosen).
Loadout SafeWith(std::initializer_list<std::pair<Field, std::optional<LoadoutChoice>>> changes) {
    Loadout l = Safe();
    // Each pair overwrites one field through its member pointer, in list order, so a field named
    // twice keeps the last choice.
    for (const auto& [field, choice] : changes)
        l.*field = choice;
    return l;
}

// The position of a field here must equal the value of its LoadoutObjectType, since the tests cast
// the index to that type: 0 reads eyeWear and 6 reads grip. Reordering one side alone breaks that
// match.
constexpr Field kFields[] = {&Loadout::eyeWear,     &Loadout::handGear,       &Loadout::headGear,
                             &Loadout::grinderDisc, &Loadout::grindingObject, &Loadout::grinder,
                             &Loadout::grip};

TEST(AccidentRules, EachRuleOnItsOwnAndTogether) {
    struct Case {
        const char* what;
        Loadout loadout;
        std::vector<AT> kinds;
    };
    const std::optional<LoadoutChoice> none;
    // Each row but the last starts from the safe loadout, so the kinds it expects come from the
    // changed fields alone. The disc rule compares ratings and passes equal ones: 9500 on 9500
    // holds, 9499 on 9500 breaks, and 9600 breaks against the unchanged 11500. With several faults
    // the kinds stand in rule order, not in the order of the changes.
    const Case cases[] = {
        {"the safe loadout", Safe(), {AT::NONE}},
        {"both hands, side handle on the left",
         SafeWith({{&Loadout::grip, Item(ItemId::kSafeGripHandleLeft)}}),
         {AT::NONE}},
        {"one hand", SafeWith({{&Loadout::grip, Item(1)}}), {AT::GRIPBREAK}},
        {"hand by the disc", SafeWith({{&Loadout::grip, Item(2)}}), {AT::GRIPBREAK}},
        {"grip 4", SafeWith({{&Loadout::grip, Item(4)}}), {AT::GRIPBREAK}},
        {"grip -1", SafeWith({{&Loadout::grip, Item(-1)}}), {AT::GRIPBREAK}},
        {"disc rated exactly for the grinder",
         SafeWith({{&Loadout::grinderDisc, Item(3, 9500)}, {&Loadout::grinder, Item(3, 9500)}}),
         {AT::NONE}},
        {"disc rated one below the grinder",
         SafeWith({{&Loadout::grinderDisc, Item(3, 9499)}, {&Loadout::grinder, Item(3, 9500)}}),
         {AT::DISCBREAK}},
        {"a grinding disc at the top speed",
         SafeWith({{&Loadout::grinderDisc, Item(2, 9600)}}),
         {AT::DISCBREAK}},
        {"only the ratings count, not the disc's or the grinder's id",
         SafeWith({{&Loadout::grinderDisc, Item(77, 15300)}, {&Loadout::grinder, Item(-5, 2800)}}),
         {AT::NONE}},
        {"safety glasses only", SafeWith({{&Loadout::headGear, Item(1)}}), {AT::FACEBREAK}},
        {"face -1", SafeWith({{&Loadout::headGear, Item(-1)}}), {AT::FACEBREAK}},
        {"rubber gloves", SafeWith({{&Loadout::handGear, Item(1)}}), {AT::HANDBREAK}},
        {"bare hands", SafeWith({{&Loadout::handGear, Item(2)}}), {AT::HANDBREAK}},
        {"nylon jacket", SafeWith({{&Loadout::eyeWear, Item(1)}}), {AT::BODYBREAK}},
        {"rubber gloves and a T-shirt",
         SafeWith({{&Loadout::handGear, Item(1)}, {&Loadout::eyeWear, Item(2)}}),
         {AT::HANDBREAK, AT::BODYBREAK}},
        {"any object to grind", SafeWith({{&Loadout::grindingObject, Item(7)}}), {AT::NONE}},
        {"no object to grind", SafeWith({{&Loadout::grindingObject, none}}), {AT::NONE}},
        {"every fault",
         SafeWith({{&Loadout::eyeWear, Item(1)},
                   {&Loadout::handGear, Item(2)},
                   {&Loadout::headGear, Item(2)},
                   {&Loadout::grinderDisc, Item(0, 0)},
                   {&Loadout::grinder, Item(0, 1)},
                   {&Loadout::grip, Item(1)}}),
         {AT::GRIPBREAK, AT::DISCBREAK, AT::FACEBREAK, AT::HANDBREAK, AT::BODYBREAK}},
        // Nothing passes as safe unchosen.
        {"no grip", SafeWith({{&Loadout::grip, none}}), {AT::GRIPBREAK}},
        {"no disc", SafeWith({{&Loadout::grinderDisc, none}}), {AT::DISCBREAK}},
        {"no grinder", SafeWith({{&Loadout::grinder, none}}), {AT::DISCBREAK}},
        {"no face protection", SafeWith({{&Loadout::headGear, none}}), {AT::FACEBREAK}},
        {"no gloves", SafeWith({{&Loadout::handGear, none}}), {AT::HANDBREAK}},
        {"no apron", SafeWith({{&Loadout::eyeWear, none}}), {AT::BODYBREAK}},
        {"nothing chosen at all",
         Loadout{},
         {AT::GRIPBREAK, AT::DISCBREAK, AT::FACEBREAK, AT::HANDBREAK, AT::BODYBREAK}},
    };
    eng::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Judge(c.loadout), c.kinds);
        // Causes() is asked about every rule, not just the expected ones, so it must agree with
        // Judge() in both directions. In a row that expects NONE no rule is listed, and each
        // answer must be false.
        for (AT kind : kRuleOrder) {
            const bool listed = std::find(c.kinds.begin(), c.kinds.end(), kind) != c.kinds.end();
            EXPECT_EQ(Causes(c.loadout, kind), listed) << AccidentTypeName(kind);
        }
    }
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(log.Lines().empty()) << "the rules write nothing: " << log.Lines().front();
}

TEST(AccidentRules, EveryMixOfFaultsComesInTheFixedOrder) {
    // The order is written out here because other expected lists are built from kRuleOrder and
    // would follow a change in it unnoticed.
    EXPECT_EQ(std::vector<AT>(std::begin(kRuleOrder), std::end(kRuleOrder)),
              (std::vector<AT>{AT::GRIPBREAK, AT::DISCBREAK, AT::FACEBREAK, AT::HANDBREAK,
                               AT::BODYBREAK}));
    // One fault per rule, in the rules' order.
    const std::pair<Field, LoadoutChoice> faults[] = {
        {&Loadout::grip, Item(2)},     {&Loadout::grinderDisc, Item(0, 100)},
        {&Loadout::headGear, Item(2)}, {&Loadout::handGear, Item(1)},
        {&Loadout::eyeWear, Item(2)},
    };
    // Bit n of the mask switches on fault n, so 0 to 31 covers every mix of the five. Mask 5, bits
    // 0 and 2, changes the grip and the headgear and expects GRIPBREAK, then FACEBREAK.
    for (int mask = 0; mask < 32; ++mask) {
        SCOPED_TRACE(mask);
        Loadout l = Safe();
        std::vector<AT> expected;
        for (int bit = 0; bit < 5; ++bit) {
            if (!(mask & (1 << bit))) continue;
            // The fault and its rule share one index, so the table above must stay in the order of
            // kRuleOrder.
            l.*faults[bit].first = faults[bit].second;
            expected.push_back(kRuleOrder[bit]);
        }
        // A loadout without faults is answered by a single NONE, not by an empty list.
        if (expected.empty()) expected.push_back(AT::NONE);
        const std::vector<AT> kinds = Judge(l);
        EXPECT_EQ(kinds, expected);
        EXPECT_EQ(Judge(l), kinds) << "the same loadout, the same answer";
    }
}

TEST(AccidentRules, EachRuleReadsTheChoicesItNamesAndNoOthers) {
    // The disc rule alone reads two categories, as it compares one rating with the other. NONE,
    // and a value that names no rule, such as 9, read nothing.
    const std::pair<AT, std::vector<LOT>> reads[] = {
        {AT::GRIPBREAK, {LOT::Pose}},     {AT::DISCBREAK, {LOT::GrinderDisc, LOT::Grinder}},
        {AT::FACEBREAK, {LOT::HeadGear}}, {AT::HANDBREAK, {LOT::HandGear}},
        {AT::BODYBREAK, {LOT::EyeGear}},  {AT::NONE, {}},
        {static_cast<AT>(9), {}},
    };
    for (const auto& [kind, types] : reads)
        EXPECT_EQ(ChoicesReadBy(kind), types) << static_cast<int>(kind);

    // Taking one choice away from the safe loadout fails exactly the rules that read it.
    for (size_t i = 0; i < std::size(kFields); ++i) {
        const LOT type = static_cast<LOT>(i);
        SCOPED_TRACE(static_cast<int>(type));
        Loadout l = Safe();
        l.*kFields[i] = std::nullopt;
        // Checks that the safe loadout has a choice here, so that the nullopt on the next line
        // comes from the field just cleared.
        ASSERT_TRUE(Safe().Of(type)) << "the field is the category's";
        EXPECT_EQ(l.Of(type), std::nullopt);
        // Built from ChoicesReadBy(), which ties the inputs a rule names to what Judge() does.
        // Without the grinder (index 5) only DISCBREAK is expected; without the object to grind
        // (index 4) no rule is affected and NONE remains.
        std::vector<AT> expected;
        for (AT kind : kRuleOrder) {
            const std::vector<LOT> read = ChoicesReadBy(kind);
            if (std::find(read.begin(), read.end(), type) != read.end()) expected.push_back(kind);
        }
        if (expected.empty()) expected.push_back(AT::NONE);
        EXPECT_EQ(Judge(l), expected);
    }
}

TEST(AccidentRules, ADiscBelowTheTopSpeedIsNotedButNotAnAccident) {
    struct Case {
        std::optional<LoadoutChoice> disc;
        int32_t top;
        bool below;
    };
    // The note needs a disc rated strictly below the top speed: 11499 against 11500 is noted,
    // 11500 is not. No disc, or a top speed of 0, gives no note.
    const Case cases[] = {
        {Item(2, 9600), 11500, true},   {Item(0, 12250), 11500, false},
        {Item(3, 11500), 11500, false}, {Item(3, 11499), 11500, true},
        {std::nullopt, 11500, false},   {Item(2, 9600), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disc ? c.disc->rpm : -1);
        Loadout l = SafeWith({{&Loadout::grinderDisc, c.disc}});
        // The note compares with the top speed passed in, not with this grinder's own rating: a
        // disc of 11499 is far above 5000 and is still noted.
        l.grinder = Item(1, 5000);  // a low setting: the disc rule passes a 9,600 disc
        EXPECT_EQ(model::DiscBelowTopSpeed(l, c.top), c.below);
    }
    // The judgement stays the rules': safe at this setting.
    Loadout low = SafeWith({{&Loadout::grinderDisc, Item(2, 9600)}});
    // With the grinder left at 11500 the 9600 disc would give DISCBREAK; at 5000 it passes,
    // although the same disc is noted against a top speed of 11500.
    low.grinder = Item(1, 5000);
    EXPECT_EQ(model::Judge(low), std::vector<AccidentType>{AccidentType::NONE});
}

TEST(AccidentRules, NoneAndUnknownKindsAreNeverCaused) {
    // The empty loadout fails every rule, so a false answer for it shows that the kind itself is
    // turned down, not that the loadout is in order.
    for (const Loadout& l : {Safe(), Loadout{}})
        for (int v : {0, 6, -1, 100})
            EXPECT_FALSE(Causes(l, static_cast<AT>(v))) << v;
}

TEST(Loadout, EachCategoryHasItsOwnChoice) {
    Loadout l;
    // The ids run from 10 to 16, one per field, so a category that reads the wrong field shows up
    // as a wrong id.
    for (size_t i = 0; i < std::size(kFields); ++i)
        l.*kFields[i] = Item(static_cast<int32_t>(10 + i));
    for (size_t i = 0; i < std::size(kFields); ++i) {
        // Stops the test before the next line would read through an empty optional.
        ASSERT_TRUE(l.Of(static_cast<LOT>(i))) << i;
        EXPECT_EQ(l.Of(static_cast<LOT>(i))->id, static_cast<int32_t>(10 + i));
    }
    // 7 is the first value past the last category; like a negative one it must give nullopt, not
    // another category's choice.
    for (int v : {7, -1, 100})
        EXPECT_EQ(l.Of(static_cast<LOT>(v)), std::nullopt) << v;
}

}  // namespace
