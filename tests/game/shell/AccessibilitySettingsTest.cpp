// The accessibility choices: the game as it is by default, read from and written to keys of
// their own in the settings store (the game's other keys untouched), bad stored values logged
// and taken as the default, each change raised once and applied at once.

#include "game/shell/AccessibilitySettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestWorld.h"
#include "engine/core/Log.h"
#include "engine/platform/Services.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Text.h"

namespace {

// A world on a store the test can read, with the game's own keys already in it.
struct SettingsWorld {
    test::TestWorld world;
    // Shared with the engine, so a test can still look at what was written after handing the store
    // over.
    std::shared_ptr<eng::MemorySettingsStore> store;

    explicit SettingsWorld(eng::SettingsStore::Map stored = {}) {
        stored.insert(
            {{"Language", "German"}, {"PlayDate", "2026-01-01T00:00:00"}, {"list", "3,1,2"}});
        store = std::make_shared<eng::MemorySettingsStore>(std::move(stored));
        // The store has to be in place before the first AccessibilitySettings::Current(), because
        // that call is what reads the choices.
        eng::ProvideService<eng::SettingsStore>(world.engine(), store);
    }
    // The game's own keys, exactly as they were put in.
    bool GameKeysUntouched() const {
        const auto& all = store->All();
        return all.at("Language") == "German" && all.at("PlayDate") == "2026-01-01T00:00:00" &&
               all.at("list") == "3,1,2";
    }
};

}  // namespace

TEST(AccessibilitySettings, DefaultsToTheGameAsItIsAndWritesNothing) {
    SettingsWorld w;
    AccessibilitySettings& a = AccessibilitySettings::Current();
    EXPECT_FALSE(a.Captions());
    EXPECT_EQ(a.TextSizePercent(), 100);
    EXPECT_FALSE(a.LessFlashing());
    EXPECT_FLOAT_EQ(eng::ui::TextScale(), 1);
    // The three keys are the ones SettingsWorld put in: reading the defaults must not write them
    // back.
    EXPECT_EQ(w.store->All().size(), 3u);
}

TEST(AccessibilitySettings, ReadsTheStoredChoicesAndLogsTheOnesThatDoNotRead) {
    struct Case {
        const char *captions, *size, *flashing;
        bool wantCaptions;
        int wantSize;
        bool wantFlashing;
        size_t logLines;
    };
    const Case cases[] = {
        {"on", "150", "on", true, 150, true, 0},
        {"off", "125", "off", false, 125, false, 0},
        {"On", "110", "1", false, 100, false, 3},
        {"", "150 ", "yes", false, 100, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.captions) + "/" + c.size + "/" + c.flashing);
        SettingsWorld w({{AccessibilitySettings::kCaptionsKey, c.captions},
                         {AccessibilitySettings::kTextSizeKey, c.size},
                         {AccessibilitySettings::kLessFlashingKey, c.flashing}});
        eng::LogCapture log;
        AccessibilitySettings& a = AccessibilitySettings::Current();
        EXPECT_EQ(a.Captions(), c.wantCaptions);
        EXPECT_EQ(a.TextSizePercent(), c.wantSize);
        EXPECT_EQ(a.LessFlashing(), c.wantFlashing);
        EXPECT_FLOAT_EQ(eng::ui::TextScale(), c.wantSize / 100.0f);
        EXPECT_EQ(log.Lines().size(), c.logLines);
        if (c.logLines) {
            for (const std::string& line : log.Lines())
                EXPECT_TRUE(line.starts_with("ReadSwitch(): '") ||
                            line.starts_with("ReadTextSize(): '"))
                    << line;
        }
    }
}

// A stored value reaches the log as one short line: no byte of it can clear the terminal, ring
// its bell or start a forged line, and a huge one is cut.
TEST(AccessibilitySettings, StoredValuesAreLoggedCutAndWithoutControlCharacters) {
    const std::string hostile[] = {std::string("on\0off", 6),
                                   "\x1b[2J\x07"
                                   "bell",
                                   "on\nAudio::Play(): forged line", std::string(300000, 'x'),
                                   "\x7f\r\t"};
    for (const std::string& value : hostile) {
        SCOPED_TRACE(value.substr(0, 20));
        SettingsWorld w({{AccessibilitySettings::kCaptionsKey, value},
                         {AccessibilitySettings::kTextSizeKey, value},
                         {AccessibilitySettings::kLessFlashingKey, value}});
        eng::LogCapture log;
        (void)AccessibilitySettings::Current().Captions();
        ASSERT_EQ(log.Lines().size(), 3u);
        for (const std::string& line : log.Lines()) {
            EXPECT_LT(line.size(), 200u) << "cut to a short value";
            for (unsigned char c : line)
                EXPECT_TRUE(c >= 0x20 && c != 0x7F) << "byte " << int(c) << " in: " << line;
        }
    }
}

TEST(AccessibilitySettings, EachChangeIsStoredRaisedOnceAndAppliedAtOnce) {
    SettingsWorld w;
    AccessibilitySettings& a = AccessibilitySettings::Current();
    int raised = 0;
    // The counter is never reset, so the totals below add up over the whole test.
    a.OnChanged().Add([&] { ++raised; });

    a.SetCaptions(true);
    a.SetCaptions(true);  // no change: nothing raised or written
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(w.store->GetOr(AccessibilitySettings::kCaptionsKey, ""), "on");

    a.SetTextSizePercent(150);
    EXPECT_EQ(raised, 2);
    EXPECT_EQ(w.store->GetOr(AccessibilitySettings::kTextSizeKey, ""), "150");
    // The scale is the percentage over 100, and it changes within the setter: no frame is stepped
    // in between.
    EXPECT_FLOAT_EQ(eng::ui::TextScale(), 1.5f);

    eng::LogCapture log;
    // A size that is not offered is refused, not rounded to the nearest one. The value stays at
    // 150 and nothing is raised.
    a.SetTextSizePercent(175);  // not offered
    EXPECT_TRUE(
        log.Contains("AccessibilitySettings::SetTextSizePercent(): 175 % is not an offered"));
    EXPECT_EQ(a.TextSizePercent(), 150);
    EXPECT_EQ(raised, 2);

    a.SetLessFlashing(true);
    a.SetCaptions(false);
    EXPECT_EQ(raised, 4);
    EXPECT_EQ(w.store->GetOr(AccessibilitySettings::kLessFlashingKey, ""), "on");
    // Switching a choice off stores "off" and does not remove the key.
    EXPECT_EQ(w.store->GetOr(AccessibilitySettings::kCaptionsKey, ""), "off");
    EXPECT_TRUE(w.GameKeysUntouched());
}

TEST(AccessibilitySettings, TheNextRunStartsWithTheChoicesMade) {
    // The store outlives both worlds, as a settings file would outlive two runs. The inner block
    // ends the first world before the second one begins.
    auto store = std::make_shared<eng::MemorySettingsStore>();
    {
        test::TestWorld world;
        eng::ProvideService<eng::SettingsStore>(world.engine(), store);
        AccessibilitySettings::Current().SetTextSizePercent(125);
        AccessibilitySettings::Current().SetLessFlashing(true);
    }
    test::TestWorld world;
    eng::ProvideService<eng::SettingsStore>(world.engine(), store);
    // This has to come before Current(), which loads the choices and applies the scale. It also
    // shows that the 1.25 of the first run does not leak into the second.
    EXPECT_FLOAT_EQ(eng::ui::TextScale(), 1);  // nothing read yet
    AccessibilitySettings& a = AccessibilitySettings::Current();
    EXPECT_EQ(a.TextSizePercent(), 125);
    EXPECT_TRUE(a.LessFlashing());
    EXPECT_FALSE(a.Captions());
    EXPECT_FLOAT_EQ(eng::ui::TextScale(), 1.25f);
}
