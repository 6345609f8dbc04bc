// The report page under outside checkers: axe-core (in headless Chromium) and html-validate's
// recommended rules find nothing on the pages of a class's record in several languages and on
// an empty one, and Chromium's print to PDF starts each learner on a page of their own and
// splits no row of a table across pages. The checkers are the npm packages of scripts/web-checks
// (scripts/setup.sh installs them); the PDF is read with poppler's pdftotext.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Processes.h"
#include "engine/platform/JsonLinesFile.h"
#include "game/training/TrainingTestKit.h"

namespace {

namespace fs = std::filesystem;
const std::string kExe = std::string(GS_BINARY_DIR) + "/grinder-safety";
const fs::path kWeb = fs::path(GS_SOURCE_DIR) / "scripts" / "web-checks";

using Result = test::ShellResult;

// The checkers print their findings as data on standard output.
Result Shell(const std::string& command) {
    return test::Shell(command, false);
}

// A folder with a data folder holding `runs` and the stored language; removed at the end.
struct Folder {
    fs::path root, data;
    Folder(const std::vector<TrainingRun>& runs, const std::string& language) {
        static int n = 0;
        root = fs::temp_directory_path() /
               ("gs-report-check-" + std::to_string(getpid()) + "-" + std::to_string(++n));
        fs::remove_all(root);
        data = root / "data";
        fs::create_directories(data);
        std::string error;
        for (const TrainingRun& run : runs)
            EXPECT_TRUE(eng::JsonLinesFile::Append((data / kTrainingRecordFile).string(),
                                                   run.ToJsonLine(), error))
                << error;
        std::FILE* f = std::fopen((data / "settings.json").c_str(), "w");
        if (f) {
            std::fprintf(f, "{\"Language\": \"%s\"}", language.c_str());
            std::fclose(f);
        }
    }
    ~Folder() { fs::remove_all(root); }
    fs::path Page() const {
        const fs::path page = root / "page.html";
        const Result r =
            Shell(kExe + " --report " + page.string() + " --data-dir " + data.string() +
                  " --assets " + GS_SOURCE_DIR + "/assets --now 2024-03-07T12:00:00 2>&1");
        EXPECT_EQ(r.code, 0) << r.out;
        return page;
    }
};

bool CheckersInstalled() {
    return fs::exists(kWeb / "node_modules" / "axe-core") &&
           fs::exists(kWeb / "node_modules" / "html-validate");
}

// A class: the sample learners and a third with a long run, so tables run over pages.
std::vector<TrainingRun> ClassRecord() {
    std::vector<TrainingRun> runs = trainingtest::SampleRuns();
    TrainingRun run = runs[1];
    run.id = "2c1d4a5e-8f3b-4c7d-9e6a-1b2c3d4e5f60";
    run.learner = "Apprentice 12";
    run.start = trainingtest::At("2024-03-06T08:00:00+01:00");
    run.end = trainingtest::At("2024-03-06T09:00:00+01:00");
    run.attempts.clear();
    for (int i = 0; i < 36; ++i) {
        AttemptRecord a = runs[0].attempts[static_cast<size_t>(i % 3)];
        a.start = run.start.PlusSeconds(60 * i + 10);
        a.end = a.start.PlusSeconds(10);
        run.attempts.push_back(a);
    }
    runs.push_back(run);
    return runs;
}

TEST(ReportCheckers, AxeCoreAndHtmlValidateFindNothingOnThePage) {
    ASSERT_TRUE(CheckersInstalled())
        << "the npm packages of scripts/web-checks are not installed (run "
           "scripts/setup.sh)";
    ASSERT_EQ(std::system("command -v chromium > /dev/null"), 0)
        << "chromium is not installed (scripts/packages.txt lists it)";
    struct Case {
        const char* language;
        bool empty;
    };
    const Case cases[] = {
        {"English", false}, {"German", false}, {"Russian", false}, {"English", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + (c.empty ? ", empty record" : ""));
        Folder f(c.empty ? std::vector<TrainingRun>{} : ClassRecord(), c.language);
        const fs::path page = f.Page();
        const Result r = Shell("node " + (kWeb / "check-report.js").string() + " " + page.string() +
                               " " + f.root.string());
        ASSERT_EQ(r.code, 0) << r.out;
        const auto found = nlohmann::json::parse(r.out, nullptr, false);
        ASSERT_TRUE(found.is_object()) << r.out;
        EXPECT_EQ(found["markup"], nlohmann::json::array()) << found["markup"].dump(2);
        EXPECT_EQ(found["axe"], nlohmann::json::array()) << found["axe"].dump(2);
    }
}

// A page that breaks the rules is found out: the checkers are not blind.
TEST(ReportCheckers, TheCheckersFindAPageThatBreaksTheRules) {
    ASSERT_TRUE(CheckersInstalled()) << "run scripts/setup.sh";
    Folder f({}, "English");
    const fs::path page = f.root / "bad.html";
    std::FILE* out = std::fopen(page.c_str(), "w");
    ASSERT_TRUE(out);
    std::fputs(
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Report</title>\n</head>\n<body>\n<p style=\"color:#8d8d8d\">Unfinished</p>\n"
        "</body>\n</html>\n",
        out);
    std::fclose(out);
    const Result r = Shell("node " + (kWeb / "check-report.js").string() + " " + page.string() +
                           " " + f.root.string());
    ASSERT_EQ(r.code, 0) << r.out;
    const auto found = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(found.is_object()) << r.out;
    std::vector<std::string> markup, axe;
    for (const auto& m : found["markup"])
        markup.push_back(m["rule"]);
    for (const auto& v : found["axe"])
        axe.push_back(v["rule"]);
    EXPECT_EQ(markup, std::vector<std::string>{"no-inline-style"});
    for (const char* rule : {"color-contrast", "landmark-one-main", "region"})
        EXPECT_NE(std::find(axe.begin(), axe.end(), rule), axe.end()) << rule;
}

TEST(ReportCheckers, APrintedReportStartsEachLearnerOnAPageAndSplitsNoRow) {
    ASSERT_EQ(std::system("command -v chromium > /dev/null && command -v pdftotext > /dev/null"), 0)
        << "chromium and poppler-utils are not installed (scripts/packages.txt lists them)";
    Folder f(ClassRecord(), "English");
    const fs::path page = f.Page();
    const fs::path pdf = f.root / "page.pdf";
    const std::string sandbox = getuid() == 0 ? "--no-sandbox " : "";
    const Result print = Shell(
        "timeout 120 chromium --headless " + sandbox +
        "--disable-gpu --no-pdf-header-footer --user-data-dir=" + (f.root / "profile").string() +
        " --print-to-pdf=" + pdf.string() + " file://" + page.string() + " 2>&1");
    ASSERT_EQ(print.code, 0) << print.out;
    const Result text = Shell("pdftotext -layout " + pdf.string() + " -");
    ASSERT_EQ(text.code, 0) << text.out;

    std::vector<std::string> pages;
    for (size_t start = 0; start <= text.out.size();) {
        size_t end = text.out.find('\f', start);
        if (end == std::string::npos) end = text.out.size();
        pages.push_back(text.out.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_GE(pages.size(), 5u) << "the long table runs over pages";

    auto firstLine = [](const std::string& p) {
        size_t at = p.find_first_not_of(" \n");
        return at == std::string::npos ? std::string() : p.substr(at, p.find('\n', at) - at);
    };
    auto count = [](const std::string& p, const std::string& what) {
        size_t n = 0;
        for (size_t at = p.find(what); at != std::string::npos; at = p.find(what, at + 1))
            ++n;
        return n;
    };
    // Each learner's heading opens a page.
    std::vector<std::string> opening;
    for (const std::string& p : pages)
        if (firstLine(p).rfind("Learner: ", 0) == 0) opening.push_back(firstLine(p));
    EXPECT_EQ(opening,
              (std::vector<std::string>{"Learner: 0123456789abcdef0123456789abcdef",
                                        "Learner: Apprentice <7>", "Learner: Apprentice 12"}));
    // Every attempt row lists the loadout from the apron to the grip: a page holding more of
    // one than of the other cut a row.
    size_t rows = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        EXPECT_EQ(count(pages[i], "Apron: "), count(pages[i], "Grip: "));
        rows += count(pages[i], "Apron: ");
    }
    EXPECT_EQ(rows, 6u + 36u);
}

}  // namespace
