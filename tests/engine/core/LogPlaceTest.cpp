// Every log line names its place through the macros in Check.h, so the name always is the
// function that writes it. This scans the sources for places spelled out by hand: a string
// that starts with "Name::Method(): " or "Name(): ", or a place glued together from pieces.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gives one "path:line: text" entry per matching line, with the path relative to root. Each of the
// four folders must exist, since recursive_directory_iterator throws on a missing one.
std::vector<std::string> HandWrittenPlaces(const fs::path& root) {
    // An opening quote, a name that may be qualified and (), then either a colon and space or the
    // closing quote, so "Load(): x" and a bare "Http::Get()" both match.
    static const std::regex kPlace(R"re("(::)?[A-Za-z_]\w*(::[A-Za-z_]\w*)*\(\)(: |"))re");
    // Either "A::" before a plus, with a closing parenthesis allowed between them, or a plus
    // before "::Name(".
    static const std::regex kGlued(R"re("[A-Z]\w*::"\)?\s*\+|\+\s*"::[A-Za-z_]\w*\(\)?)re");
    std::vector<std::string> found;
    for (const char* folder : {"engine", "game", "app", "tools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const fs::path& p = entry.path();
            if (!entry.is_regular_file() || (p.extension() != ".cpp" && p.extension() != ".h"))
                continue;
            std::ifstream in(p);
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                // With no comment on the line find gives npos and substr keeps it whole. The entry
                // below still shows the uncut line.
                const size_t comment = line.find("//");
                const std::string code = line.substr(0, comment);
                if (std::regex_search(code, kPlace) || std::regex_search(code, kGlued))
                    found.push_back(fs::relative(p, root).string() + ":" + std::to_string(n) +
                                    ": " + line);
            }
        }
    }
    return found;
}

TEST(LogPlace, NoPlaceIsSpelledOutByHand) {
    const std::vector<std::string> found = HandWrittenPlaces(GS_SOURCE_DIR);
    std::ostringstream shown;
    for (const std::string& f : found)
        shown << "\n  " << f;
    EXPECT_TRUE(found.empty()) << "use GS_LOG_HERE, GS_GUARD or GS_HERE instead:" << shown.str();
}

TEST(LogPlace, TheScanFindsEachKindOfHandWrittenPlace) {
    const fs::path root = fs::temp_directory_path() / "gs-logplace-scan";
    fs::remove_all(root);
    for (const char* folder : {"engine", "game", "app", "tools"})
        fs::create_directories(root / folder);
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the scan reads it.
    std::ofstream(root / "game" / "A.cpp") << "void A::F() {\n"
                                              "    eng::Log(\"A::F(): bad\");  // one\n"
                                              "    error = \"Load(): cannot read\";\n"
                                              "    Log(std::string(\"A::\") + who + \"(): x\");\n"
                                              "    Log(owner + \"::OnCreated(): y\");\n"
                                              "    // Log(\"A::F(): in a comment\");\n"
                                              "    Start(job, \"Http::Get()\");\n"
                                              "    GS_LOG_HERE(\"fine\");\n"
                                              "}\n";
    const std::vector<std::string> found = HandWrittenPlaces(root);
    // Removed before the checks, because a failing ASSERT_EQ leaves the test at once.
    fs::remove_all(root);
    // The A::F, Load, OnCreated and Http::Get strings match kPlace, and the line joining "A::" to
    // who matches kGlued. The OnCreated line matches both patterns but is added once; the
    // commented-out line and the macro call add nothing.
    ASSERT_EQ(found.size(), 5u);
    EXPECT_EQ(found[0], "game/A.cpp:2:     eng::Log(\"A::F(): bad\");  // one");
}

}  // namespace
