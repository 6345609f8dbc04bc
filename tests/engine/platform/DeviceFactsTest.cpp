/*
 * Checks three platform pieces: turning locale strings into English language names, the device
 * facts built on such names and on a clock, and a seeded number generator. The language tests call
 * plain functions, while the facts tests build SystemDeviceFacts from a config whose fixed
 * language or fixed start takes the place of what the system says. Only the fixed-start test needs
 * a TestWorld, since its clock moves with stepped game time, and it must provide the facts to the
 * engine before stepping. The generator tests depend on fixed seeds, so their statistical bounds
 * meet the same draws on each run.
 */
#include <gtest/gtest.h>

#include <set>

#include "TestWorld.h"
#include "engine/platform/LanguageNames.h"
#include "engine/platform/Random.h"
#include "engine/platform/Services.h"
#include "engine/platform/SystemDeviceFacts.h"

namespace {

using eng::LanguageNames::FromLocale;
using eng::LanguageNames::Pick;

TEST(LanguageNames, MapsLocalesToEnglishNames) {
    struct Case {
        const char* locale;
        const char* name;
    };
    // Region, encoding and modifier do not affect the name, whether joined by '_' or '-', and
    // letter case is ignored, so "DE_de" is German. An unknown code gives an empty string, and so
    // does "english", which is a name and not a code.
    const Case cases[] = {
        {"en", "English"},
        {"en_US.UTF-8", "English"},
        {"de", "German"},
        {"de_AT", "German"},
        {"de-CH", "German"},
        {"fr_CA.UTF-8", "French"},
        {"es_MX", "Spanish"},
        {"pt_BR", "Portuguese"},
        {"it_IT@euro", "Italian"},
        {"ru_RU.KOI8-R", "Russian"},
        {"DE_de", "German"},
        {"nb_NO", "Norwegian"},
        {"C", ""},
        {"POSIX", ""},
        {"C.UTF-8", ""},
        {"xx_YY", ""},
        {"", ""},
        {"english", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FromLocale(c.locale), c.name) << "'" << c.locale << "'";
}

TEST(LanguageNames, TakesTheFirstKnownPreferenceElseEnglish) {
    EXPECT_EQ(Pick({"fr_FR", "de_DE"}), "French");
    // "C.UTF-8" and "xx" have no name and are passed over, so the third entry decides.
    EXPECT_EQ(Pick({"C.UTF-8", "xx", "it_IT.UTF-8"}), "Italian");
    EXPECT_EQ(Pick({"C", "POSIX"}), "English");
    EXPECT_EQ(Pick({}), "English");
}

TEST(LanguageNames, KeepsEveryKnownPreferenceInOrderOnce) {
    using Names = std::vector<std::string>;
    // "C" drops out, and "de" repeats the German already given by "de-DE", so five locales leave
    // three names.
    EXPECT_EQ(eng::LanguageNames::PickAll({"nl", "C", "de-DE", "de", "fr_FR"}),
              (Names{"Dutch", "German", "French"}));
    EXPECT_EQ(eng::LanguageNames::PickAll({"xx", "POSIX"}), Names{"English"});
    EXPECT_EQ(eng::LanguageNames::PickAll({}), Names{"English"});
}

TEST(SystemDeviceFacts, ListsTheSystemsLanguagesMostWantedFirst) {
    eng::DeviceFactsConfig config;
    config.seed = 1;
    config.preferredLocales = {"nl-NL", "pt-BR", "de"};
    eng::SystemDeviceFacts facts(config);
    // The system may add further languages, so only a minimum is checked; it has to stop the test
    // here because the indexing below needs three entries.
    ASSERT_GE(facts.SystemLanguages().size(), 3u);
    EXPECT_EQ(facts.SystemLanguages()[0], "Dutch");
    EXPECT_EQ(facts.SystemLanguages()[1], "Portuguese");
    EXPECT_EQ(facts.SystemLanguages()[2], "German");
    EXPECT_EQ(facts.SystemLanguage(), "Dutch");
    // A fixed language is the only one.
    config.language = "Italian";
    EXPECT_EQ(eng::SystemDeviceFacts(config).SystemLanguages(),
              std::vector<std::string>{"Italian"});
}

TEST(SystemDeviceFacts, LanguageCanBeFixed) {
    // The braces fill the config in order: language, start, seed.
    eng::SystemDeviceFacts facts({"German", std::nullopt, 1});
    EXPECT_EQ(facts.SystemLanguage(), "German");
    // From the system it is always some English name.
    eng::SystemDeviceFacts system({"", std::nullopt, 1});
    EXPECT_FALSE(system.SystemLanguage().empty());
}

TEST(SystemDeviceFacts, FixedStartMovesOnWithGameTime) {
    // One step is 0.25 s, which a float holds exactly, so four steps make one full second with no
    // rounding error.
    test::TestWorld world({}, 0.25f);
    auto start = eng::LocalDateTime::Parse("2024-05-01T10:00:00+02:00");
    ASSERT_TRUE(start);
    auto facts = std::make_shared<eng::SystemDeviceFacts>(eng::DeviceFactsConfig{"", start, 3});
    eng::ProvideService<eng::DeviceFacts>(world.engine(), facts);
    eng::DeviceFacts& d = eng::DeviceFacts::Current();
    EXPECT_EQ(d.Now().unixSeconds, start->unixSeconds);
    world.Step(3);  // 0.75 s: still the same second
    EXPECT_EQ(d.Now().unixSeconds, start->unixSeconds);
    world.Step(1);
    EXPECT_EQ(d.Now().unixSeconds, start->unixSeconds + 1);
    world.StepSeconds(3600);
    // The 3600 s come on top of the one second already gone.
    EXPECT_EQ(d.Now().unixSeconds, start->unixSeconds + 3601);
}

TEST(SystemDeviceFacts, WithoutAStartFollowsTheClock) {
    eng::SystemDeviceFacts facts({"English", std::nullopt, 1});
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    // The two clock reads can fall on either side of a second's change, so exact equality would
    // fail now and then.
    EXPECT_LE(std::llabs(facts.Now().unixSeconds - now), 2);
}

TEST(Random, SameSeedSameNumbers) {
    eng::Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        float va = a.Value();
        EXPECT_EQ(va, b.Value());
        // Once a difference is found, the short circuit stops drawing from c; a and b must keep
        // making the same calls in the same order to stay in step.
        differs = differs || va != c.Value();
        EXPECT_EQ(a.Range(0, 33), b.Range(0, 33));
    }
    EXPECT_TRUE(differs);
}

TEST(Random, DrawsStayInRangeAndCoverIt) {
    eng::Random r(5);
    std::set<int> seen;
    // Start at the opposite ends, so the first draw replaces them.
    float lo = 1, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        int k = r.Range(-3, 4);
        ASSERT_GE(k, -3);
        ASSERT_LT(k, 4);
        seen.insert(k);
    }
    // The upper end is excluded: -3 to 3 makes seven values.
    EXPECT_EQ(seen.size(), 7u);
    EXPECT_LT(lo, 0.001f);
    EXPECT_GT(hi, 0.999f);
    // Empty and reversed ranges give their lower end; extreme spans do not overflow.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    // This span is 4294967295, more than an int can hold.
    int wide = r.Range(INT32_MIN, INT32_MAX);
    EXPECT_LT(wide, INT32_MAX);
}

TEST(Random, FairCoin) {
    eng::Random r(11);
    int ones = 0;
    for (int i = 0; i < 10000; ++i)
        ones += r.Range(0, 2);
    // For 10000 fair flips the standard deviation is 50, so the tolerance is six of them.
    EXPECT_NEAR(ones, 5000, 300);
}

}  // namespace
