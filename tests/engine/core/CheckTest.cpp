// The place a log line names is the enclosing function's own; a failed check stops the
// program in every build.

#include <gtest/gtest.h>

#include "engine/core/Check.h"

namespace demo {
// A const member and a static one, because the two words sit at opposite ends of a full signature
// and neither may show in the place.
struct Widget {
    void Resize(int) const { GS_LOG_HERE("too small"); }
    static int Count() {
        GS_LOG_HERE("none");
        return 0;
    }
};
// A signature does not tell a namespace from a class, so the last two name parts stay and this one
// logs as demo::Loose().
void Loose() {
    GS_LOG_HERE("alone");
}
}  // namespace demo

TEST(Check, PlaceIsClassAndMethodWithoutNamespacesOrSignature) {
    struct Case {
        const char* pretty;
        const char* place;
    };
    // The nested cases carry "::", spaces and parentheses of their own: in Table::Rows the last
    // "(" belongs to void(int), so cutting there would give a wrong name.
    const Case cases[] = {
        {"void eng::ui::Image::SetFillAmount(float)", "Image::SetFillAmount"},
        {"bool Director::IsDiscBreak() const", "Director::IsDiscBreak"},
        {"std::vector<std::pair<int, int> > ns::Table::Rows(std::function<void(int)>)",
         "Table::Rows"},
        {"static eng::Config eng::Config::FromEntries(const std::vector<std::string>&)",
         "Config::FromEntries"},
        {"CatalogueLoadReport LoadCatalogue(std::string_view, StaticData&)", "LoadCatalogue"},
        {"eng::Ref<T> eng::Holder<T>::Take(int) [with T = int]", "Holder<T>::Take"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pretty);
        EXPECT_EQ(eng::detail::Place(c.pretty), c.place);
    }
}

TEST(Check, LogHereNamesTheEnclosingFunction) {
    eng::LogCapture log;
    demo::Widget{}.Resize(1);
    demo::Widget::Count();
    demo::Loose();
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Widget::Resize(): too small", "Widget::Count(): none",
                                        "demo::Loose(): alone"}));
}

// The death test runs the check in a child process, so the abort does not end the test program.
TEST(CheckDeathTest, AFailedCheckAbortsEvenWithNdebug) {
    int broken = 1;
    EXPECT_DEATH(GS_CHECK(broken == 2), "check failed: broken == 2");
}
