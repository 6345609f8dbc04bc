// The place a log line names is the enclosing function's own; a failed check stops the
// program in every build.

#include <gtest/gtest.h>

#include "engine/core/Check.h"

namespace demo {
struct Widget {
    // A const method and a static one, because compilers write those words into the signature and
    // the logged place must not show them.
    void Resize(int) const { GS_LOG_HERE("too small"); }
    static int Count() {
        GS_LOG_HERE("none");
        return 0;
    }
};
void Loose() {
    GS_LOG_HERE("alone");
}
// The two guards leave different functions. For null, GS_GUARD_OR returns -1 from Guarded itself.
// GS_GUARD leaves only the lambda, so a value of 0 is logged and Guarded still goes on to return
// it.
int Guarded(int* p) {
    GS_GUARD_OR(p != nullptr, -1, "no value");
    auto inner = [&] { GS_GUARD(*p > 0, "not positive"); };
    inner();
    return *p;
}
}  // namespace demo

TEST(Check, PlaceIsClassAndMethodWithoutNamespacesOrSignature) {
    struct Case {
        // The whole signature as the compiler spells it for the current function.
        const char* pretty;
        const char* place;
    };
    // Return types and parameters may hold spaces, commas, parentheses and scopes of their own, so
    // cutting at the first space or parenthesis would go wrong: in the Table::Rows row the first
    // space lies inside the return type's template arguments. A method keeps only its class, so
    // art::kit::MeshKit::Add becomes MeshKit::Add, but the free function art::PaintFlag keeps its
    // namespace.
    const Case cases[] = {
        {"void eng::ui::Image::SetFillAmount(float)", "Image::SetFillAmount"},
        {"bool Director::IsDiscBreak() const", "Director::IsDiscBreak"},
        {"std::vector<std::pair<int, int> > ns::Table::Rows(std::function<void(int)>)",
         "Table::Rows"},
        {"static eng::Config eng::Config::FromEntries(const std::vector<std::string>&)",
         "Config::FromEntries"},
        {"CatalogueLoadReport LoadCatalogue(std::string_view, StaticData&)", "LoadCatalogue"},
        {"eng::Ref<T> eng::Holder<T>::Take(int) [with T = int]", "Holder<T>::Take"},
        // Free functions: a layer's namespace or an anonymous one is left out, others kept.
        {"void app::WritePng(const std::string&)", "WritePng"},
        {"int eng::{anonymous}::Helper(int)", "Helper"},
        {"int (anonymous namespace)::Helper(int)", "Helper"},
        {"std::string eng::Paths::DataFolder(const std::string&)", "Paths::DataFolder"},
        {"void art::kit::MeshKit::Add(int)", "MeshKit::Add"},
        {"void art::PaintFlag(Painter&)", "art::PaintFlag"},
        // Lambdas name the function that holds them (gcc, then clang).
        {"Director::OnStarted()::<lambda(int)>", "Director::OnStarted"},
        {"auto Director::OnStarted()::(anonymous class)::operator()(int) const",
         "Director::OnStarted"},
        {"eng::{anonymous}::Load(int)::<lambda()>", "Load"},
        // Pointer and reference results as clang writes them.
        {"SimulationFlow *UIManager::DirectorFor(std::string_view) const",
         "UIManager::DirectorFor"},
        {"const std::string &eng::Config::Get(const std::string &) const", "Config::Get"},
        {"SimulationFlow* UIManager::DirectorFor(std::string_view) const",
         "UIManager::DirectorFor"},
        // clang puts a pointer's or a reference's mark against the name.
        {"Director *UIManager::DirectorFor(const char *)", "UIManager::DirectorFor"},
        {"const std::string &eng::Config::Raw() const", "Config::Raw"},
        {"int **eng::Grid::Cells()", "Grid::Cells"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pretty);
        EXPECT_EQ(eng::detail::Place(c.pretty), c.place);
    }
}

TEST(Check, LogHereNamesTheEnclosingFunction) {
    // Must exist before the calls below, since it collects what they log.
    eng::LogCapture log;
    demo::Widget{}.Resize(1);
    demo::Widget::Count();
    demo::Loose();
    int zero = 0, one = 1;
    // Null logs "no value", zero logs "not positive", and one passes both guards silently. With
    // the three calls above that makes five lines in call order.
    EXPECT_EQ(demo::Guarded(nullptr), -1);
    EXPECT_EQ(demo::Guarded(&zero), 0);
    EXPECT_EQ(demo::Guarded(&one), 1);
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{"Widget::Resize(): too small", "Widget::Count(): none",
                                        "demo::Loose(): alone", "demo::Guarded(): no value",
                                        "demo::Guarded(): not positive"}));
    // TEST turns its two names into a class with a TestBody method, so renaming this test changes
    // the expected text.
    EXPECT_EQ(GS_HERE("why"), "Check_LogHereNamesTheEnclosingFunction_Test::TestBody(): why");
}

TEST(CheckDeathTest, AFailedCheckAbortsEvenWithNdebug) {
#if GTEST_HAS_DEATH_TEST
    int broken = 1;
    // The statement runs in a child process, and its error output must match the text, which holds
    // the condition as written in the source. The parent goes on with the next test.
    EXPECT_DEATH(GS_CHECK(broken == 2), "check failed: broken == 2");
#else
    GTEST_SKIP() << "no death tests here (no fork: the browser build)";
#endif
}
