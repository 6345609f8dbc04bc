// The language popup's entries: each language by its own name, whatever the current language.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/localization/LanguageNames.h"

namespace {

TEST(NativeLanguageName, NamesEachOfferedLanguageInItsOwnWords) {
    struct Case {
        const char* english;
        const char* native;
    };
    const std::vector<Case> cases = {
        {"English", "English"}, {"German", "Deutsch"},       {"French", "Français"},
        {"Spanish", "Español"}, {"Portuguese", "Português"}, {"Italian", "Italiano"},
        {"Russian", "Русский"},
    };
    ASSERT_EQ(cases.size(), kOfferedLanguages.size());
    eng::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        EXPECT_EQ(NativeLanguageName(c.english), c.native);
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST(NativeLanguageName, GivesBackAndLogsANameThatIsNotOffered) {
    // Names are matched exactly, as the "Language" setting and the flags are.
    for (const char* name : {"Klingon", "german", "Deutsch", ""}) {
        SCOPED_TRACE(name);
        eng::LogCapture log;
        EXPECT_EQ(NativeLanguageName(name), name);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].rfind("NativeLanguageName(): '" + std::string(name) + "'", 0), 0u);
    }
}

}  // namespace
