// The trainer's report from the command line: the page of a record with a torn last line in the
// stored language, opened in headless Chromium (its DOM read back, its screenshot showing the
// chart and the tables), the xAPI statements under a configured base address, the page and the
// table streamed as the whole record gives them, and the ways the command refuses. The data
// folder is left as it was.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "HtmlDocument.h"
#include "Processes.h"
#include "app/Png.h"
#include "engine/platform/JsonLinesFile.h"
#include "game/training/TrainingReport.h"
#include "game/training/TrainingTestKit.h"

namespace {

namespace fs = std::filesystem;
const std::string kExe = std::string(GS_BINARY_DIR) + "/grinder-safety";

using Result = test::ShellResult;
using test::Shell;

// A data folder holding the sample record, its last run torn, and the stored language.
struct DataFolder {
    fs::path root;
    fs::path data;
    // The process id and a running number keep the folders of several objects apart, so tests may
    // run side by side. The root holds the reports and the data folder within it holds what the
    // game reads.
    explicit DataFolder(const std::string& language) {
        static int n = 0;
        root = fs::temp_directory_path() /
               ("gs-report-" + std::to_string(getpid()) + "-" + std::to_string(++n));
        fs::remove_all(root);
        data = root / "data";
        fs::create_directories(data);
        const auto runs = trainingtest::SampleRuns();
        std::string error;
        for (const TrainingRun& run : runs)
            EXPECT_TRUE(eng::JsonLinesFile::Append((data / kTrainingRecordFile).string(),
                                                   run.ToJsonLine(), error))
                << error;
        // Appends the start of a JSON object with no end and no newline, as a write that was cut
        // off would leave it. It must come after the whole runs, so that the torn line is the
        // last.
        std::ofstream(data / kTrainingRecordFile, std::ios::app) << "{\"v\":1,\"run\":\"7d4";
        std::ofstream(data / "settings.json") << "{\"Language\": \"" << language << "\"}";
    }
    // Removes everything under the root, including reports, screenshots and the browser profile,
    // however the test ends.
    ~DataFolder() { fs::remove_all(root); }
    // Only builds the command; Shell runs it. The report goes to the root, beside the data folder,
    // so writing it does not disturb the comparison made with Files. Extra options come last and
    // are not quoted.
    std::string Report(const std::string& out, const std::string& more = "") const {
        return kExe + " --report " + (root / out).string() + " --data-dir " + data.string() +
               " --assets " + std::string(GS_SOURCE_DIR) + "/assets " + more;
    }
    // Maps each file name in the data folder to its content, so comparing two maps finds added,
    // removed and changed files alike.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::directory_iterator(data))
            out[e.path().filename().string()] = trainingtest::ReadText(e.path());
        return out;
    }
};

// A parse error is recorded as a test failure, but the document is still returned to the caller.
std::unique_ptr<test::HtmlNode> Parse(const std::string& html) {
    std::string error;
    auto doc = test::ParseHtml(html, error);
    EXPECT_EQ(error, "");
    return doc;
}

// The figures and tables a reader of the page sees.
void ExpectThePage(const test::HtmlNode& doc, const std::string& language) {
    auto t = [&](const char* key) { return trainingtest::GameTexts::In(language, key); };
    ASSERT_FALSE(doc.All("h1").empty());
    EXPECT_EQ(doc.All("h1")[0]->Text(), t("Training report"));
    ASSERT_TRUE(doc.ById("skipped"));
    EXPECT_EQ(doc.ById("skipped")->Text(),
              t("Lines of the record that could not be read were skipped:") + " 1");
    ASSERT_TRUE(doc.ById("learner-1-attempts"));
    EXPECT_EQ(doc.ById("learner-1-attempts")->Text(), "5");
    EXPECT_EQ(doc.ById("learner-1-pass-rate")->Text(), "33%");
    EXPECT_EQ(doc.ById("learner-1-first-safe")->Text(), "3");
    const auto tables = doc.WithClass("attempts");
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(tables[0]->All("tbody")[0]->Children("tr").size(), 5u);
    EXPECT_EQ(tables[1]->All("tbody")[0]->Children("tr").size(), 1u);
    const auto charts = doc.WithClass("chart");
    ASSERT_EQ(charts.size(), 2u);
    EXPECT_EQ(charts[0]->WithClass("bar").size(), 5u);
    const auto faults = doc.WithClass("faults");
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0]->All("tbody")[0]->Children("tr")[0]->Children("td")[3]->Text(),
              t("Don't forget wear gloves to protect your hands while grinding!"));
}

TEST(Report, ThePageOfTheRecordIsInTheStoredLanguageAndSkipsTheTornLine) {
    DataFolder d("German");
    // Taken before the command runs and compared at the end, so that a repaired record, a
    // rewritten setting or a new file would show.
    const auto before = d.Files();
    const Result r = Shell(d.Report("page.html"));
    ASSERT_EQ(r.code, 0) << r.out;
    // The torn line counts as skipped and not as a fourth run.
    EXPECT_NE(r.out.find("(3 runs, 6 attempts, 1 lines skipped)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("was cut short while it was written; skipped"), std::string::npos)
        << "the note of the torn line: " << r.out;
    const std::string html = trainingtest::ReadText(d.root / "page.html");
    auto doc = Parse(html);
    // The stored setting is the name "German", while the page must carry the language code.
    EXPECT_EQ(doc->All("html")[0]->Attr("lang"), "de");
    ExpectThePage(*doc, "German");
    EXPECT_EQ(d.Files(), before) << "the report changed the data folder";
}

TEST(Report, ChromiumShowsTheChartAndTheTables) {
    ASSERT_EQ(std::system("command -v chromium > /dev/null"), 0)
        << "chromium is not installed (scripts/packages-test.txt lists it)";
    DataFolder d("English");
    ASSERT_EQ(Shell(d.Report("page.html")).code, 0);
    const std::string page = "file://" + (d.root / "page.html").string();
    // Root runs no sandbox; each run gets its own profile so tests can run side by side.
    const std::string chromium =
        "timeout 120 chromium --headless --no-sandbox --disable-gpu "
        "--hide-scrollbars --user-data-dir=" +
        (d.root / "profile").string() + " ";

    const Result dom = Shell(chromium + "--dump-dom " + page + " 2>/dev/null");
    ASSERT_EQ(dom.code, 0) << dom.out;
    const size_t start = dom.out.find("<html");
    ASSERT_NE(start, std::string::npos) << dom.out;
    auto doc = Parse(dom.out.substr(start));
    ExpectThePage(*doc, "English");

    const fs::path shot = d.root / "shot.png";
    const Result r =
        Shell(chromium + "--window-size=1200,1900 --screenshot=" + shot.string() + " " + page);
    ASSERT_EQ(r.code, 0) << r.out;
    app::Image image;
    std::string error;
    ASSERT_TRUE(app::ReadPng(shot.string(), image, error)) << error;
    EXPECT_EQ(image.width, 1200);
    EXPECT_EQ(image.height, 1900);
    // Pixels of the page's own colours: the accident bars, the safe dots, the table heads, and
    // where they are (the chart above the tables).
    struct Colour {
        const char* what;
        uint8_t r, g, b;
        size_t atLeast;
    };
    const Colour colours[] = {{"accident bars", 0xc6, 0x28, 0x28, 1500},
                              {"safe dots and legend", 0x2e, 0x7d, 0x32, 100},
                              {"table heads", 0x37, 0x47, 0x4f, 20000}};
    int firstRow[3] = {-1, -1, -1}, lastRow[3] = {-1, -1, -1};
    for (size_t k = 0; k < std::size(colours); ++k) {
        SCOPED_TRACE(colours[k].what);
        size_t count = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
                if (p[0] == colours[k].r && p[1] == colours[k].g && p[2] == colours[k].b) {
                    ++count;
                    if (firstRow[k] < 0) firstRow[k] = y;
                    lastRow[k] = y;
                }
            }
        EXPECT_GE(count, colours[k].atLeast);
    }
    EXPECT_LT(firstRow[2], firstRow[0]) << "the class overview stands above the chart";
    EXPECT_LT(firstRow[0], lastRow[2]) << "the chart stands above the learner's tables";
}

TEST(Report, StatementsUnderTheConfiguredBaseAddress) {
    DataFolder d("English");
    const Result r = Shell(
        d.Report("statements.json", "--format xapi --set xapi.base=https://lms.example.org/x"));
    ASSERT_EQ(r.code, 0) << r.out;
    const auto json =
        nlohmann::json::parse(trainingtest::ReadText(d.root / "statements.json"), nullptr, false);
    ASSERT_TRUE(json.is_array());
    EXPECT_EQ(json.size(), 14u);
    for (const auto& s : json)
        EXPECT_EQ(s["actor"]["account"]["homePage"], "https://lms.example.org/x");
}

TEST(Report, RefusesWhatItCannotDo) {
    DataFolder d("English");
    // An exit code of 2 goes with options that are wrong or do not fit together, such as --format
    // without --report. A code of 1 goes with a sound request that fails on the files, such as a
    // target folder that does not exist.
    struct Case {
        std::string args;
        int code;
    };
    const Case cases[] = {
        {d.Report("a.html", "--format pdf"), 2},
        {kExe + " --format xapi", 2},
        {d.Report("a.html", "--headless"), 2},
        {kExe + " --report " + (d.root / "no" / "such" / "a.html").string() + " --data-dir " +
             d.data.string(),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(Shell(c.args).code, c.code);
    }
    // The record file is replaced by a folder of the same name, so it exists but cannot be read.
    // The file has to go first, since a folder cannot be created over it. The command must fail
    // instead of writing an empty report.
    fs::remove(d.data / kTrainingRecordFile);
    fs::create_directories(d.data / kTrainingRecordFile);
    EXPECT_EQ(Shell(d.Report("b.html")).code, 1) << "an unreadable record";
}

// A mistyped data folder is said, with a non-zero exit, and nothing is made.
TEST(Report, RefusesADataFolderThatDoesNotExist) {
    DataFolder d("English");
    const fs::path missing = d.root / "dta";
    const Result r = Shell(kExe + " --report " + (d.root / "a.html").string() + " --data-dir " +
                           missing.string());
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("no data folder '" + missing.string() + "'"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_FALSE(fs::exists(d.root / "a.html"));
}

// The report never lands in the data folder, and replaces only a report it wrote unless told
// to with --overwrite.
TEST(Report, NeverReplacesTheRecordOrAFileItDidNotWrite) {
    DataFolder d("English");
    fs::create_directories(d.data / "sub");
    std::ofstream(d.root / "notes.txt") << "a trainer's own notes\n";
    fs::create_symlink(d.data / kTrainingRecordFile, d.root / "link.html");
    const auto before = d.Files();
    struct Case {
        std::string out, more;
        int code;
        const char* said;
    };
    const Case cases[] = {
        {"data/" + std::string(kTrainingRecordFile), "", 1, "inside the data folder"},
        {"data/settings.json", "--format xapi", 1, "inside the data folder"},
        {"data/sub/page.html", "", 1, "inside the data folder"},
        {"data/../data/new.html", "", 1, "inside the data folder"},
        {"link.html", "--overwrite", 1, "inside the data folder"},
        {"notes.txt", "", 1, "not a report"},
        {"notes.txt", "--format xapi", 1, "not a report"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out + " " + c.more);
        const Result r = Shell(d.Report(c.out, c.more));
        EXPECT_EQ(r.code, c.code) << r.out;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("grinder-safety: wrote"), std::string::npos) << r.out;
    }
    EXPECT_EQ(d.Files(), before) << "the data folder is as it was";
    EXPECT_EQ(trainingtest::ReadText(d.root / "notes.txt"), "a trainer's own notes\n");

    // Its own reports it replaces; another file only when told to.
    for (const char* format : {"html", "xapi"}) {
        SCOPED_TRACE(format);
        const std::string more = std::string("--format ") + format;
        ASSERT_EQ(Shell(d.Report("mine", more)).code, 0);
        EXPECT_EQ(Shell(d.Report("mine", more)).code, 0) << "a report it wrote is replaced";
    }
    EXPECT_EQ(Shell(d.Report("mine", "--format html")).code, 0) << "whatever its format";
    const Result forced = Shell(d.Report("notes.txt", "--overwrite"));
    EXPECT_EQ(forced.code, 0) << forced.out;
    EXPECT_EQ(trainingtest::ReadText(d.root / "notes.txt").rfind("<!DOCTYPE html>", 0), 0u);
}

// A line repeated in the record (a copy joined onto itself) gives each statement once.
TEST(Report, EachStatementIsExportedOnce) {
    DataFolder d("English");
    const auto runs = trainingtest::SampleRuns();
    std::string error;
    // Past the torn line, which the next append ends.
    for (const TrainingRun& run : {runs[0], runs[2], runs[0]})
        ASSERT_TRUE(eng::JsonLinesFile::Append((d.data / kTrainingRecordFile).string(),
                                               run.ToJsonLine(), error))
            << error;
    const Result r = Shell(d.Report("statements.json", "--format xapi"));
    ASSERT_EQ(r.code, 0) << r.out;
    const auto json =
        nlohmann::json::parse(trainingtest::ReadText(d.root / "statements.json"), nullptr, false);
    ASSERT_TRUE(json.is_array());
    EXPECT_EQ(json.size(), 14u);
    std::set<std::string> ids;
    for (const auto& s : json)
        EXPECT_TRUE(ids.insert(s["id"].get<std::string>()).second) << s["id"];
}

// The page and the table the command streams learner by learner are those of the whole record
// read at once: the dates played and the class overview come from the first read, before any
// learner's runs are read again, whatever order the runs were written in.
TEST(Report, TheStreamedPageAndTableAreThoseOfTheWholeRecord) {
    DataFolder d("German");
    const auto sample = trainingtest::SampleRuns();
    // A third learner who played before anyone, written last; a run of the first without an
    // attempt, played before their others.
    TrainingRun first = sample[1];
    first.id = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
    first.learner = "Apprentice 2, \"early\"";
    first.start = trainingtest::At("2024-03-01T07:00:00+01:00");
    first.end = trainingtest::At("2024-03-01T07:01:00+01:00");
    first.attempts = {sample[0].attempts[0], sample[0].attempts[2]};
    TrainingRun none = sample[0];
    none.id = "0f8fad5b-d9cb-469f-a165-70867728950e";
    none.start = trainingtest::At("2024-03-02T08:00:00+01:00");
    none.end = trainingtest::At("2024-03-02T08:00:30+01:00");
    none.attempts.clear();
    const std::string record = (d.data / kTrainingRecordFile).string();
    std::string error;
    for (const TrainingRun& run : {none, first})
        ASSERT_TRUE(eng::JsonLinesFile::Append(record, run.ToJsonLine(), error)) << error;

    const std::string now = "2024-03-07T12:30:00";
    ASSERT_EQ(Shell(d.Report("page.html", "--now " + now)).code, 0);
    ASSERT_EQ(Shell(d.Report("table.csv", "--format csv")).code, 0);

    trainingtest::GameTexts texts("German");
    const RecordRead whole = ReadTrainingRecord(record);
    ASSERT_EQ(whole.runs.size(), 5u);
    ASSERT_EQ(whole.skipped, 1u) << "the torn line";
    const std::string page = trainingtest::ReadText(d.root / "page.html");
    EXPECT_EQ(page, TrainingReportHtml(whole.runs, whole.skipped, "German",
                                       eng::LocalDateTime::Parse(now)));
    EXPECT_EQ(trainingtest::ReadText(d.root / "table.csv"), TrainingReportCsv(whole.runs));
    // What the whole record gives: the early learner's row first, the dates from their run.
    auto doc = Parse(page);
    const auto rows = doc->WithClass("overview-row");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->Children("th")[0]->Text(), first.learner);
    EXPECT_EQ(rows[1]->Children("td")[0]->Text(), "3") << "learner 1's runs";
    ASSERT_TRUE(doc->ById("date-range"));
    ASSERT_TRUE(doc->ById("learner-1-name"));
    EXPECT_NE(doc->ById("learner-1-name")->Text().find(first.learner), std::string::npos);
}

// A table it wrote is its own report, whichever language it was written in: replaced without
// --overwrite. A table of the trainer's own is not.
TEST(Report, ReplacesATableItWroteInAnyLanguage) {
    DataFolder d("German");
    ASSERT_EQ(Shell(d.Report("table.csv", "--format csv")).code, 0);
    std::ofstream(d.data / "settings.json", std::ios::trunc) << "{\"Language\": \"French\"}";
    const Result again = Shell(d.Report("table.csv", "--format csv"));
    EXPECT_EQ(again.code, 0) << again.out;
    EXPECT_EQ(trainingtest::ReadText(d.root / "table.csv")
                  .rfind(trainingtest::GameTexts::In("French", "Learner") + ",", 0),
              0u)
        << "the table in the language now stored";
    const Result page = Shell(d.Report("table.csv"));
    EXPECT_EQ(page.code, 0) << "whatever its format: " << page.out;

    const std::string own = "name,score\r\nA,1\r\n";
    std::ofstream(d.root / "scores.csv") << own;
    const Result refused = Shell(d.Report("scores.csv", "--format csv"));
    EXPECT_EQ(refused.code, 1) << refused.out;
    EXPECT_NE(refused.out.find("not a report"), std::string::npos) << refused.out;
    EXPECT_EQ(trainingtest::ReadText(d.root / "scores.csv"), own);
}

}  // namespace
