/*
 * Exercises the localization store through its static functions: looking up a key in the current
 * language, loading on demand, load failures and the language change event. Each test builds a
 * LocalizationWorld, which supplies an in-memory resource and settings, before it touches the
 * store, because the first use takes the stored language. A lookup then loads the resource if that
 * has not succeeded yet and gives the text or nullopt. The world's load counter and a LogCapture
 * show how often the resource was read and what was reported.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizationTestKit.h"

namespace {

using loctest::LocalizationWorld;
using std::nullopt;

// One row of the lookup table. A text of nullopt means the lookup finds nothing, which differs
// from an empty string that was found.
struct LookupCase {
    const char* language;
    std::string key;
    std::optional<std::string> text;
};

TEST(Localization, LookupRules) {
    const LookupCase cases[] = {
        {"German", "Fact", "Fakt"},
        {"English", "Fact", "Fact"},
        {"German", "fact", nullopt},   // case counts
        {"German", "Fact ", nullopt},  // so do spaces
        {"German", "Line\nbreak", "Zeilen\numbruch"},
        {"German", "Line break", nullopt},  // the line break must stand where the key has it
        {"German", "Line\r\nbreak", nullopt},
        {"German", "Line\nbreak\n", nullopt},
        {"German", "Empty", nullopt},  // missing key
        {"English", "Empty", ""},      // an empty text is still a text
        {"French", "Fact", nullopt},   // language the resource lacks
        {"Klingon", "Fact", nullopt},  // table that is not an object
        {"Nothing", "Fact", nullopt},  // null table
        {"Listed", "Fact", nullopt},   // array table
        {"version", "Fact", nullopt},
        {"English", "Count", nullopt},  // texts that are not strings show nothing
        {"English", "Flag", nullopt},
        {"", "Fact", nullopt},
    };
    LocalizationWorld w;
    // The rows share one world, so they differ only in language and key. Assigning through the
    // returned reference sets the language without going through ChangeLanguage().
    for (const LookupCase& c : cases) {
        Localization::currentLanguage() = c.language;
        EXPECT_EQ(Localization::LocalizedString(c.key), c.text) << c.language << " / " << c.key;
    }
}

TEST(Localization, CurrentLanguageDefaultsToTheStoredSetting) {
    {
        LocalizationWorld w(loctest::kSampleResource, {{"Language", "German"}});
        EXPECT_EQ(Localization::currentLanguage(), "German");
        EXPECT_EQ(Localization::LocalizedString("Fact"), "Fakt");
        // Taken once, when the class is first used.
        w.settings->Set("Language", "English");
        EXPECT_EQ(Localization::currentLanguage(), "German");
    }
    {
        LocalizationWorld w;
        // Without a stored setting there is no default language to fall back on, so a lookup gives
        // nullopt even though the sample resource has the key.
        EXPECT_EQ(Localization::currentLanguage(), "");
        EXPECT_EQ(Localization::LocalizedString("Fact"), nullopt);
        EXPECT_EQ(Localization::localizationInfoFilePath(), "AllLanguageText");
        EXPECT_EQ(Localization::currentLanguageIndex(), 0);
    }
}

TEST(Localization, LoadsTheResourceOnceOnTheFirstLookup) {
    LocalizationWorld w;
    Localization::currentLanguage() = "German";
    // Setting the language alone reads nothing. The count goes from 0 to 1 at the first lookup and
    // stays there through a language change, a missed key and an explicit Init().
    EXPECT_EQ(w.resources->Loads(), 0);
    EXPECT_EQ(Localization::LocalizedString("Fact"), "Fakt");
    EXPECT_EQ(w.resources->Loads(), 1);
    Localization::ChangeLanguage("English");
    EXPECT_EQ(Localization::LocalizedString("Hello"), "Hello");
    EXPECT_EQ(Localization::LocalizedString("missing"), nullopt);
    Localization::Init();
    EXPECT_EQ(w.resources->Loads(), 1);
}

TEST(Localization, ReadsTheResourceNamedByItsPath) {
    LocalizationWorld w;
    w.resources->Add("Other", R"({"English": {"Fact": "Other fact"}})");
    // The name has to be set before the first lookup, because a resource that loaded is not read
    // again.
    Localization::localizationInfoFilePath() = "Other";
    Localization::currentLanguage() = "English";
    EXPECT_EQ(Localization::LocalizedString("Fact"), "Other fact");
}

TEST(Localization, ReportsTextsThatAreNotStringsOnceAtLoad) {
    LocalizationWorld w;
    // The capture starts before the first lookup because the report is written while loading. One
    // line covers both bad entries, giving their number, 2, and the first key.
    eng::LogCapture log;
    Localization::currentLanguage() = "English";
    Localization::LocalizedString("Count");
    Localization::LocalizedString("Flag");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(
        log.Lines()[0],
        "ReportTextsThatAreNotStrings(): resource 'AllLanguageText': 2 texts of 'English' are not "
        "strings and show no text (first: \"Count\")");
}

// One way a resource can fail to load. A resource of nullopt is not added to the world at all,
// unlike an empty one, which is added and then fails in parsing.
struct BrokenCase {
    const char* what;
    std::optional<std::string> resource;
    const char* logLine;
};

TEST(Localization, ABrokenResourceGivesNoTextsAndOneLogLine) {
    const BrokenCase cases[] = {
        {"missing", nullopt,
         "Localization::Init(): resource 'AllLanguageText' could not be loaded"},
        {"not JSON", R"({"English": {"Fact": "Fact")",
         "Localization::Init(): resource 'AllLanguageText' is not valid JSON"},
        {"empty", "", "Localization::Init(): resource 'AllLanguageText' is not valid JSON"},
        {"array", R"([{"English": {"Fact": "Fact"}}])",
         "Localization::Init(): resource 'AllLanguageText' is not a JSON object of languages"},
        {"string", R"("English")",
         "Localization::Init(): resource 'AllLanguageText' is not a JSON object of languages"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        LocalizationWorld w(c.resource, {{"Language", "English"}});
        eng::LogCapture log;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Localization::LocalizedString("Fact"), nullopt);
        // Each lookup tries the resource again; the same failure is logged once.
        EXPECT_EQ(w.resources->Loads(), 3);
        // Only the start of a line is compared, so more detail may follow it, and lines with other
        // starts are not counted.
        size_t lines = 0;
        for (const std::string& line : log.Lines())
            lines += line.rfind(c.logLine, 0) == 0 ? 1 : 0;
        EXPECT_EQ(lines, 1u);

        // Once the resource is readable the next lookup finds it, and it is not read again.
        w.resources->Add("AllLanguageText", R"({"English": {"Fact": "Fact"}})");
        // Three failed tries plus this good one make 4 loads; the second lookup adds none.
        EXPECT_EQ(Localization::LocalizedString("Fact"), "Fact");
        EXPECT_EQ(Localization::LocalizedString("Fact"), "Fact");
        EXPECT_EQ(w.resources->Loads(), 4);
    }
}

TEST(Localization, ChangeLanguageCallsSubscribersInOrderBeforeReturning) {
    LocalizationWorld w(loctest::kSampleResource, {{"Language", "English"}});
    std::vector<std::string> calls;
    // Only the addresses of these variables matter: each stands for one subscriber and is what a
    // later unsubscribe names.
    int first = 0, second = 0, third = 0;
    // The first two callbacks read the store while they run, so the recorded calls prove that the
    // new language and its texts are in place before the first subscriber is told.
    Localization::SubscribeLanguageChanged(
        [&] { calls.push_back("first " + Localization::currentLanguage()); }, &first);
    Localization::SubscribeLanguageChanged(
        [&] { calls.push_back("second " + Localization::LocalizedString("Fact").value_or("-")); },
        &second);
    Localization::SubscribeLanguageChanged([&] { calls.push_back("third"); }, &third);

    Localization::ChangeLanguage("German");
    EXPECT_EQ(calls, (std::vector<std::string>{"first German", "second Fakt", "third"}));
    EXPECT_EQ(Localization::currentLanguage(), "German");
    EXPECT_EQ(w.settings->Get("Language"), "English");  // storing it is the caller's job

    calls.clear();
    // Taking out the middle subscriber must leave the other two in their order.
    Localization::UnsubscribeLanguageChanged(&second);
    Localization::ChangeLanguage("Klingon");  // no test that the resource has it
    EXPECT_EQ(calls, (std::vector<std::string>{"first Klingon", "third"}));
    EXPECT_EQ(Localization::LocalizedString("Fact"), nullopt);

    calls.clear();
    Localization::UnsubscribeLanguageChanged(&first);
    Localization::UnsubscribeLanguageChanged(&third);
    // Firing the event by hand with no subscriber left must call nothing.
    Localization::TriggerLanguageChangeEvent();
    EXPECT_TRUE(calls.empty());
}

}  // namespace
