/*
 * Checks the fact of the day: a stored start date and a stored shuffled list choose which of 33
 * facts the label shows. A fake device supplies the clock and a predictable shuffle, and a made-up
 * language prints each fact as its index, so a label such as "Fact: 17" names the entry directly.
 * Each test builds a TipWorld with a time and stored settings, optionally adjusts it, and calls
 * Run, which creates the label and steps one frame. It then reads the label, the settings and the
 * log. The later tests cover altered settings, the shipped translations and the single update per
 * run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/DeviceFacts.h"
#include "engine/platform/FolderResources.h"
#include "engine/ui/Text.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizationTestKit.h"
#include "game/ui/RizurIvovideTip.h"

namespace {

using std::nullopt;

// A clock set by the test and a generator that records the ranges it is asked for.
class FakeDevice : public eng::DeviceFacts {
  public:
    eng::LocalDateTime now;
    // An empty record after a run proves that no shuffle was drawn.
    std::vector<std::pair<int, int>> ranges;

    std::string SystemLanguage() const override { return "English"; }
    eng::LocalDateTime Now() const override { return now; }
    float RandomValue() override { return 0; }
    // Always the last of the range: a fixed but not trivial shuffle.
    int RandomRange(int minInclusive, int maxExclusive) override {
        ranges.emplace_back(minInclusive, maxExclusive);
        return maxExclusive - 1;
    }
};

eng::LocalDateTime At(const char* text) {
    std::optional<eng::LocalDateTime> t = eng::LocalDateTime::Parse(text);
    // A text that does not parse fails the test but does not stop it, so the fallback below avoids
    // reading an empty optional.
    EXPECT_TRUE(t) << text;
    return t.value_or(eng::LocalDateTime{});
}

// A language "Index" showing each fact as its number, so the label names the fact's index.
std::string IndexResource() {
    // The heading needs its own entry, because a key without a text would leave the part before
    // the colon empty.
    nlohmann::json index = {{"Fact", "Fact"}};
    const auto& facts = RizurIvovideTip::FactTable();
    for (size_t i = 0; i < facts.size(); ++i)
        index[facts[i]] = std::to_string(i);
    return nlohmann::json{{"Index", index}}.dump();
}

// What FakeDevice's shuffle draws: each step swaps i with the last entry.
std::vector<int> FakeShuffle() {
    std::vector<int> order(33);
    for (int i = 0; i < 33; ++i)
        order[static_cast<size_t>(i)] = i;
    // The first swap puts 32 in front and 0 at the end; each later step drops the previous number
    // at i and takes i to the end. The result is 32, 0, 1, 2 and so on up to 31, so a new cycle
    // shows fact 32.
    for (size_t i = 0; i < 33; ++i)
        std::swap(order[i], order[32]);
    return order;
}

// The last number gets a comma too, because the result is compared with the stored text character
// by character.
std::string ListText(const std::vector<int>& order) {
    std::string out;
    for (int n : order)
        out += std::to_string(n) + ",";
    return out;
}

// A stored order whose entries 0, 1 and 32 are 4, 17 and 1.
const std::string kStoredList =
    "4,17,0,32,31,30,29,28,27,26,25,24,23,22,21,20,19,18,16,15,14,13,12,11,10,9,8,7,6,5,3,2,1,";

// Construction and Run are separate, so that a test can start a log capture or replace a service
// before the tip exists. The clock, the stored settings and the language must all be in place by
// then, since the tip does its work in the first frame.
struct TipWorld {
    std::unique_ptr<loctest::LocalizationWorld> loc;
    std::shared_ptr<FakeDevice> device = std::make_shared<FakeDevice>();
    eng::ui::Text* label = nullptr;

    TipWorld(const char* now, eng::SettingsStore::Map stored,
             std::optional<std::string> resource = IndexResource(), const char* language = "Index")
        : loc(std::make_unique<loctest::LocalizationWorld>(std::move(resource),
                                                           std::move(stored))) {
        device->now = At(now);
        eng::ProvideService<eng::DeviceFacts>(loc->world.engine(), device);
        Localization::currentLanguage() = language;
    }

    // Builds the start screen's label and runs the first frame, which starts the tip.
    void Run() {
        {
            eng::BuildScope scope(loc->world.scene());
            eng::SceneObject* go = loc->world.Create("FactLabel");
            label = go->Add<eng::ui::Text>();
            // This marker text survives only if the tip leaves the label alone, which the
            // unreadable-date test relies on.
            label->text = "scene text";
            go->Add<RizurIvovideTip>()->tipText = label;
        }
        loc->world.Step();
    }
    eng::SettingsStore& settings() { return *loc->settings; }
};

constexpr const char* kNow = "2024-06-15T12:00:00+00:00";

TEST(RizurIvovideTip, FirstRunStartsACycleAndShowsItsFirstEntry) {
    TipWorld w(kNow, {});
    w.Run();
    const std::vector<int> order = FakeShuffle();
    EXPECT_EQ(w.settings().Get("PlayDate"), At(kNow).ToText());
    EXPECT_EQ(w.settings().Get("list"), ListText(order));
    EXPECT_EQ(w.label->text, "Fact: " + std::to_string(order[0]));

    // A Fisher-Yates shuffle: entry i swaps with one of i .. 32.
    ASSERT_EQ(w.device->ranges.size(), 33u);
    for (int i = 0; i < 33; ++i)
        EXPECT_EQ(w.device->ranges[static_cast<size_t>(i)], std::make_pair(i, 33));
}

// Splits the stored text at its commas and sorts the numbers. Equality with 0 to 32 rules out a
// missing, repeated or out-of-range fact in one comparison.
TEST(RizurIvovideTip, TheStoredListIsAPermutationOfAllFacts) {
    TipWorld w(kNow, {});
    w.Run();
    std::vector<int> numbers;
    std::string entry;
    for (char c : w.settings().GetOr("list", "")) {
        if (c == ',') {
            numbers.push_back(std::stoi(entry));
            entry.clear();
        } else {
            entry += c;
        }
    }
    EXPECT_TRUE(entry.empty()) << "the last number is followed by ','";
    std::sort(numbers.begin(), numbers.end());
    std::vector<int> all(33);
    for (int i = 0; i < 33; ++i)
        all[static_cast<size_t>(i)] = i;
    EXPECT_EQ(numbers, all);
}

// `shown` is the fact's index as printed by the made-up language, not the day's position in the
// list.
struct DayCase {
    const char* what;
    const char* now;
    const char* playDate;
    int shown;
    bool newCycle;
};

// The position is the number of full 24-hour periods since PlayDate. 23 hours give position 0 and
// fact 4, 25 hours give position 1 and fact 17, and 32 days 23 hours give position 32 and fact 1.
// At exactly 33 days the list is used up and a new cycle starts. A start date in the future does
// not begin a new cycle. In the spring case 10:00+02:00 is 08:00 UTC and the day before is 09:00
// UTC, so only 23 hours have passed.
TEST(RizurIvovideTip, ShowsTheEntryOfTheDayInTheCycle) {
    const DayCase cases[] = {
        {"23 hours", kNow, "2024-06-14T13:00:00+00:00", 4, false},
        {"25 hours", kNow, "2024-06-14T11:00:00+00:00", 17, false},
        {"30 hours", kNow, "2024-06-14T06:00:00+00:00", 17, false},
        {"32 days 23 hours", kNow, "2024-05-13T13:00:00+00:00", 1, false},
        {"a second short of 33 days", kNow, "2024-05-13T12:00:01+00:00", 1, false},
        {"33 days", kNow, "2024-05-13T12:00:00+00:00", FakeShuffle()[0], true},
        {"a year", kNow, "2023-06-15T12:00:00+00:00", FakeShuffle()[0], true},
        {"an hour ahead", kNow, "2024-06-15T13:00:00+00:00", 4, false},
        {"two days ahead", kNow, "2024-06-17T12:00:00+00:00", 0, false},
        // Real elapsed time across daylight-saving changes: 23 and 25 hours.
        {"spring forward", "2024-03-31T10:00:00+02:00", "2024-03-30T10:00:00+01:00", 4, false},
        {"fall back", "2024-10-27T10:00:00+01:00", "2024-10-26T10:00:00+02:00", 17, false},
    };
    for (const DayCase& c : cases) {
        SCOPED_TRACE(c.what);
        TipWorld w(c.now, {{"PlayDate", c.playDate}, {"list", kStoredList}});
        w.Run();
        EXPECT_EQ(w.label->text, "Fact: " + std::to_string(c.shown));
        if (c.newCycle) {
            EXPECT_EQ(w.settings().Get("PlayDate"), At(c.now).ToText());
            EXPECT_EQ(w.settings().Get("list"), ListText(FakeShuffle()));
        } else {
            // Within a cycle the start date must stay as it was; moving it would restart the count
            // at the first entry.
            EXPECT_EQ(w.settings().Get("PlayDate"), c.playDate);
            EXPECT_EQ(w.settings().Get("list"), kStoredList);
            EXPECT_TRUE(w.device->ranges.empty());
        }
    }
}

// `list` without a value means that the setting is absent, which is a different case from a
// setting that holds an empty text.
struct ListCase {
    const char* what;
    std::optional<std::string> list;
    int shown;
    bool logged;
};

// PlayDate lies 30 hours back, so the second entry is wanted. "4," has none and quietly gives fact
// 0. In "4, 1x7 ,0," the characters that are not digits drop out and leave 17. An entry of 33 or a
// number too large for an int also gives fact 0, but with a log line.
TEST(RizurIvovideTip, AListAlteredOutsideTheGameFallsBackToFactZero) {
    // Day 1 throughout.
    const ListCase cases[] = {
        {"no list", nullopt, 0, false},
        {"empty list", "", 0, false},
        {"too short", "4,", 0, false},
        {"no trailing comma", "4,17", 17, false},
        {"stray characters", "4, 1x7 ,0,", 17, false},
        {"index past 32", "4,33,0,", 0, true},
        {"huge index", "4,99999999999999999999999999,0,", 0, true},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.what);
        eng::SettingsStore::Map stored = {{"PlayDate", "2024-06-14T06:00:00+00:00"}};
        if (c.list) stored["list"] = *c.list;
        TipWorld w(kNow, stored);
        eng::LogCapture log;
        w.Run();
        EXPECT_EQ(w.label->text, "Fact: " + std::to_string(c.shown));
        EXPECT_EQ(log.Contains("RizurIvovideTip::dayCheck(): stored \"list\" gives fact"),
                  c.logged);
        EXPECT_EQ(w.settings().Get("list"), c.list);  // never rewritten outside a new cycle
    }
}

TEST(RizurIvovideTip, AnUnreadablePlayDateLeavesTheLabelAndTheSettingsAlone) {
    // The value has 211 characters and a line break, so the limits on the log line below hold only
    // if the message shortens it and removes the break.
    const std::string longBroken = "2024-06-14\n" + std::string(200, 'x');
    for (const std::string& playDate : {std::string("06/14/2024 06:00:00"), std::string(),
                                        std::string("2024-02-30T10:00:00Z"), longBroken}) {
        SCOPED_TRACE(playDate);
        TipWorld w(kNow, {{"PlayDate", playDate}, {"list", kStoredList}});
        eng::LogCapture log;
        w.Run();
        EXPECT_EQ(w.label->text, "scene text");
        EXPECT_EQ(w.settings().Get("PlayDate"), playDate);
        EXPECT_EQ(w.settings().Get("list"), kStoredList);
        // This has to be an ASSERT, because the checks below read the first line and would run
        // past the end of an empty log.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_TRUE(log.Contains("RizurIvovideTip::dayCheck(): stored \"PlayDate\""));
        EXPECT_EQ(log.Lines()[0].find('\n'), std::string::npos);
        EXPECT_LT(log.Lines()[0].size(), 200u);
    }
}

TEST(RizurIvovideTip, ShowsTheFactInTheCurrentLanguageOfTheShippedTexts) {
    const auto& facts = RizurIvovideTip::FactTable();
    // Only French puts a (no-break) space before its colon.
    const std::pair<const char*, const char*> cases[] = {
        {"English", ": "},    {"German", ": "},  {"French", "\u00a0: "}, {"Spanish", ": "},
        {"Portuguese", ": "}, {"Italian", ": "}, {"Russian", ": "}};
    for (const auto& [language, separator] : cases) {
        SCOPED_TRACE(language);
        TipWorld w(kNow, {{"PlayDate", "2024-06-14T06:00:00+00:00"}, {"list", kStoredList}},
                   nullopt, language);
        // The world was built without a resource text of its own; the asset folder is provided
        // before Run, so the label is made from the shipped translations.
        eng::ProvideService<eng::Resources>(
            w.loc->world.engine(),
            std::make_shared<eng::FolderResources>(std::string(GS_SOURCE_DIR) + "/assets"));
        w.Run();
        const std::string fact = Localization::LocalizedString("Fact").value_or("?");
        // 30 hours after PlayDate the second entry of the stored list applies, which is fact 17.
        const std::string text = Localization::LocalizedString(facts[17]).value_or("?");
        EXPECT_EQ(w.label->text, fact + separator + text);
        // `language` is a plain character pointer, so it is turned into a string to compare the
        // text and not the address.
        if (std::string(language) == "English") {
            // The key's own wording is not true; English shows the corrected fact.
            EXPECT_EQ(w.label->text,
                      "Fact: Many angle grinders run well above 7,000 RPM; small "
                      "ones reach 11,000 RPM and more.");
        } else {
            // A translation equal to its key would mean that the language still shows the English
            // wording.
            EXPECT_NE(text, facts[17]);
        }
    }
}

// By the new time 54 hours have passed since PlayDate, which would select the third entry, fact 0.
// Neither that nor the language change may touch the label after the first frame.
TEST(RizurIvovideTip, WorksOncePerRun) {
    TipWorld w(kNow, {{"PlayDate", "2024-06-14T06:00:00+00:00"}, {"list", kStoredList}});
    w.Run();
    EXPECT_EQ(w.label->text, "Fact: 17");
    w.label->text = "changed";
    Localization::ChangeLanguage("Index");
    w.device->now = At("2024-06-16T12:00:00+00:00");
    w.loc->world.Step(3);
    EXPECT_EQ(w.label->text, "changed");
}

}  // namespace
