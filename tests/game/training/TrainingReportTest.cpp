// The report page read back as HTML: the figures per learner, the faults with their lessons,
// the chart's bars and the table of attempts, all in the stored language's texts (compared with
// the localization resource itself), self-contained, and with the learner's name escaped.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "HtmlDocument.h"
#include "TrainingTestKit.h"
#include "game/localization/Localization.h"
#include "game/training/TrainingReport.h"
#include "game/training/XapiStatements.h"

namespace {

using trainingtest::GameTexts;
using trainingtest::SampleRuns;

struct Page {
    std::string html;
    std::unique_ptr<test::HtmlNode> doc;
    Page(const std::vector<TrainingRun>& runs, size_t skipped, const std::string& language,
         const std::optional<eng::LocalDateTime>& made = std::nullopt) {
        html = TrainingReportHtml(runs, skipped, language, made);
        std::string error;
        doc = test::ParseHtml(html, error);
        EXPECT_EQ(error, "") << "the page is not well formed";
    }
    std::string Text(const std::string& id) const {
        const test::HtmlNode* n = doc->ById(id);
        EXPECT_TRUE(n) << "no #" << id;
        return n ? n->Text() : "";
    }
};

// The page shows local times: the tests read them in UTC whatever the machine's zone.
struct UtcZone {
    std::string old;
    bool had = false;
    UtcZone() {
        if (const char* tz = std::getenv("TZ")) {
            old = tz;
            had = true;
        }
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~UtcZone() {
        if (had)
            setenv("TZ", old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
};

// The lookup uses at(), which throws for an unknown key, so a text missing from the German
// resource fails the test rather than comparing as empty.
std::string De(const std::string& key) {
    return GameTexts::In("German", key);
}

// Takes the direct td children only, so header cells and anything nested deeper do not shift the
// column numbers the tests index by.
std::vector<std::string> Cells(const test::HtmlNode& row) {
    std::vector<std::string> out;
    for (const test::HtmlNode* td : row.Children("td"))
        out.push_back(td->Text());
    return out;
}

TEST(TrainingReport, FiguresPerLearnerInTheStoredLanguage) {
    GameTexts texts("German");
    Page p(SampleRuns(), 0, "German");
    EXPECT_EQ(p.doc->All("html")[0]->Attr("lang"), "de");
    EXPECT_EQ(p.doc->All("h1")[0]->Text(), De("Training report"));
    EXPECT_EQ(p.doc->All("title")[0]->Text(), De("Training report"));

    const auto sections = p.doc->WithClass("learner");
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0]->All("h2")[0]->Text(),
              De("Learner") + ": 0123456789abcdef0123456789abcdef");
    struct Figure {
        const char* id;
        std::string value;
    };
    // Learner 1: three attempts reached an outcome (two accidents, one safe); the one left to
    // change the gloves after a warning and the one left for the menu are not held against
    // them. Play time 180 s + 75.25 s.
    const Figure figures[] = {
        {"learner-1-runs", "2"},
        {"learner-1-runs-without-attempt", "0"},
        {"learner-1-attempts", "5"},
        {"learner-1-pass-rate", "33%"},
        {"learner-1-first-try", De("No")},
        {"learner-1-first-safe", "3"},
        {"learner-1-heeded", "1"},
        {"learner-1-ignored", "1"},
        {"learner-1-time", "4:15"},
        {"learner-2-runs", "1"},
        {"learner-2-attempts", "1"},
        {"learner-2-pass-rate", "100%"},
        {"learner-2-first-try", De("Yes")},
        {"learner-2-first-safe", "1"},
        {"learner-2-heeded", "0"},
        {"learner-2-ignored", "0"},
        {"learner-2-time", "1:00"},
    };
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.id);
        EXPECT_EQ(p.Text(f.id), f.value);
    }
    // Each figure is labelled in German.
    const auto labels = sections[0]->All("dt");
    ASSERT_EQ(labels.size(), 9u);
    EXPECT_EQ(labels[5]->Text(), De("Attempts until the first safe loadout"));
    EXPECT_EQ(labels[6]->Text(), De("Warnings heeded"));
    EXPECT_EQ(labels[8]->Text(), De("Time on task"));
}

TEST(TrainingReport, TheFaultsMostOftenMadeComeWithTheirLessons) {
    GameTexts texts("German");
    Page p(SampleRuns(), 0, "German");
    const auto sections = p.doc->WithClass("learner");
    ASSERT_EQ(sections.size(), 2u);
    const auto tables = sections[0]->WithClass("faults");
    ASSERT_EQ(tables.size(), 1u);
    const auto rows = tables[0]->All("tbody")[0]->Children("tr");
    struct Row {
        const char* fault;
        const char* name;
        const char* count;
        const char* afterLesson;
        const char* lesson;
    };
    // Hands in two attempts first; the rest once each, in the order the rules are judged. The
    // hands came back after the first accident explained them.
    const Row expected[] = {
        {"HANDBREAK", "The hands were not protected", "2", "1",
         "Don't forget wear gloves to protect your hands while grinding!"},
        {"GRIPBREAK", "The grinder was held unsafely", "1", "0",
         "You were gripping the grinder incorrectly. Ensure that your hands are placed on the "
         "handles and away from the disc."},
        {"DISCBREAK", "The disc was rated below the grinder's speed", "1", "0",
         "The grinding disc You were using had a lower RPM tolerance than the rpm rating of the "
         "grinder, causing it to break off. Please try again."},
        {"FACEBREAK", "The face was not fully protected", "1", "0",
         "You weren't wearing sufficient face protection. Don't forget to protect your face "
         "while grinding. Please try again."},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].fault);
        EXPECT_EQ(rows[i]->Attr("data-fault"), expected[i].fault);
        EXPECT_EQ(Cells(*rows[i]),
                  (std::vector<std::string>{De(expected[i].name), expected[i].count,
                                            expected[i].afterLesson, De(expected[i].lesson)}));
    }
    // The second learner made none.
    EXPECT_TRUE(sections[1]->WithClass("faults").empty());
    EXPECT_EQ(sections[1]->WithClass("no-faults")[0]->Text(), De("No faults were made."));
}

TEST(TrainingReport, TheTableListsEveryAttemptInTheOrderPlayed) {
    GameTexts texts("German");
    Page p(SampleRuns(), 0, "German");
    const auto tables = p.doc->WithClass("attempts");
    ASSERT_EQ(tables.size(), 2u);
    const auto head = tables[0]->All("th");
    ASSERT_EQ(head.size(), 11u);
    EXPECT_EQ(head[2]->Text(), De("Attempt in the run"));
    EXPECT_EQ(head[7]->Text(), De("Warning answers"));
    EXPECT_EQ(head[8]->Text(), De("Gear changed after the warning"));
    for (const test::HtmlNode* th : head)
        EXPECT_EQ(th->Attr("scope"), "col");
    const auto rows = tables[0]->All("tbody")[0]->Children("tr");
    ASSERT_EQ(rows.size(), 5u);

    const std::vector<std::string> accident = Cells(*rows[0]);
    ASSERT_EQ(accident.size(), 11u);
    EXPECT_EQ(accident[0], "1");
    EXPECT_EQ(accident[1], "1");
    EXPECT_EQ(accident[2], "1");
    EXPECT_EQ(accident[4], "Deutsch") << "the language the run was played in";
    EXPECT_EQ(accident[6],
              De("The face was not fully protected") + " " + De("The hands were not protected"));
    EXPECT_EQ(accident[7], De("Carried on"));
    EXPECT_EQ(accident[8], "–");
    EXPECT_EQ(accident[9], De("Accident"));
    EXPECT_EQ(accident[10], "0:10");
    // The loadout names each category in words, and marks the items behind the faults.
    EXPECT_EQ(accident[5].rfind(De("Apron") + ": " + De("Leather apron"), 0), 0u) << accident[5];
    EXPECT_NE(accident[5].find(De("Grip") + ": "), std::string::npos);
    EXPECT_EQ(accident[5].find("EyeGear"), std::string::npos);
    std::vector<std::string> marked;
    for (const test::HtmlNode* bad : rows[0]->WithClass("bad"))
        marked.push_back(bad->Text());
    EXPECT_EQ(marked, (std::vector<std::string>{De("Rubber gloves"), De("Safety glasses only")}));

    const std::vector<std::string> warned = Cells(*rows[1]);
    EXPECT_EQ(warned[2], "2");
    EXPECT_EQ(warned[7], De("Changed the gear"));
    EXPECT_EQ(warned[8], De("Gloves"));
    EXPECT_EQ(warned[9], De("Unfinished") + " (" + De("Change gear") + ")");
    EXPECT_EQ(Cells(*rows[2])[6], De("None"));
    EXPECT_EQ(Cells(*rows[2])[9], De("Safe"));
    // Run two: its attempts count from 1 again; it was played with no language recorded.
    const std::vector<std::string> left = Cells(*rows[3]);
    EXPECT_EQ(left[1], "2");
    EXPECT_EQ(left[2], "1");
    EXPECT_EQ(left[4], "–");
    EXPECT_EQ(left[9], De("Unfinished") + " (" + De("Back to menu") + ")");
    EXPECT_EQ(Cells(*rows[4])[2], "2");
    EXPECT_EQ(Cells(*rows[4])[10], "1:05");
    EXPECT_EQ(rows[4]->Attr("class"), "attempt outcome-accident");
    // Outcomes are coloured by the style sheet, never inline.
    EXPECT_EQ(p.html.find("style=\""), std::string::npos);
}

TEST(TrainingReport, TheClassOverviewHasARowPerLearnerAndThePageSaysWhatItCovers) {
    UtcZone utc;
    GameTexts texts("German");
    std::vector<TrainingRun> runs = SampleRuns();
    // A run of the second learner that ended before any attempt.
    TrainingRun empty = runs[1];
    empty.id = "0f8fad5b-d9cb-469f-a165-70867728950e";
    empty.start = trainingtest::At("2024-03-06T08:00:00+01:00");
    empty.end = trainingtest::At("2024-03-06T08:00:30+01:00");
    empty.playSeconds = 30;
    empty.attempts.clear();
    runs.push_back(empty);
    Page p(runs, 0, "German", trainingtest::At("2024-03-07T12:30:00+01:00"));

    // Local times of the tests' zone (UTC): from the first run's start to the last one's end.
    EXPECT_EQ(p.Text("date-range"), "2024-03-04 08:00 – 2024-03-06 07:00");
    EXPECT_EQ(p.Text("made"), "2024-03-07 11:30");
    EXPECT_EQ(p.Text("class-overview"), De("Class overview"));
    const auto overview = p.doc->WithClass("overview");
    ASSERT_EQ(overview.size(), 1u);
    const auto head = overview[0]->All("thead")[0]->All("th");
    ASSERT_EQ(head.size(), 8u);
    EXPECT_EQ(head[4]->Text(), De("First outcome safe"));
    EXPECT_EQ(head[7]->Text(), De("Time on task"));
    const auto rows = overview[0]->All("tbody")[0]->Children("tr");
    ASSERT_EQ(rows.size(), 2u);
    struct Row {
        std::string learner;
        std::vector<std::string> cells;
    };
    const Row expected[] = {
        {"0123456789abcdef0123456789abcdef", {"2", "5", "33%", De("No"), "3", "1", "4:15"}},
        {"Apprentice <7>", {"2", "1", "100%", De("Yes"), "1", "0", "1:30"}},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(rows[i]->Children("th").size(), 1u);
        EXPECT_EQ(rows[i]->Children("th")[0]->Text(), expected[i].learner);
        EXPECT_EQ(rows[i]->Children("th")[0]->Attr("scope"), "row");
        EXPECT_EQ(Cells(*rows[i]), expected[i].cells);
    }
    EXPECT_EQ(p.Text("learner-2-runs-without-attempt"), "1");
    EXPECT_EQ(p.Text("learner-1-runs-without-attempt"), "0");
    // Without a time of making, the page says none.
    Page plain(SampleRuns(), 0, "German");
    EXPECT_EQ(plain.doc->ById("made"), nullptr);
}

TEST(TrainingReport, ThePageHasALandmarkAndAPrintStyle) {
    GameTexts texts("English");
    Page p(SampleRuns(), 0, "English");
    ASSERT_EQ(p.doc->All("main").size(), 1u);
    EXPECT_EQ(p.doc->All("main")[0]->All("h1").size(), 1u);
    // Every section is a region named by its heading.
    for (const test::HtmlNode* section : p.doc->All("section")) {
        const std::string by = section->Attr("aria-labelledby");
        ASSERT_FALSE(by.empty());
        EXPECT_NE(p.doc->ById(by), nullptr) << by;
    }
    const std::string style = p.doc->All("style")[0]->Text();
    const size_t print = style.find("@media print");
    ASSERT_NE(print, std::string::npos);
    EXPECT_NE(style.find(".learner{break-before:page}", print), std::string::npos);
    EXPECT_NE(style.find("tr,", print), std::string::npos);
    EXPECT_NE(style.find("break-inside:avoid", print), std::string::npos);
}

TEST(TrainingReport, TheChartHasABarPerAttemptAsHighAsItsFaults) {
    GameTexts texts("English");
    Page p(SampleRuns(), 0, "English");
    const auto charts = p.doc->WithClass("chart");
    ASSERT_EQ(charts.size(), 2u);
    EXPECT_EQ(charts[0]->tag, "svg");
    const auto bars = charts[0]->WithClass("bar");
    ASSERT_EQ(bars.size(), 5u);
    struct Bar {
        const char* shape;
        double faults;
        const char* colour;
    };
    const Bar expected[] = {{"rect", 2, "#c62828"},
                            {"rect", 1, "#8d8d8d"},
                            {"circle", 0, "#2e7d32"},
                            {"circle", 0, "#8d8d8d"},
                            {"rect", 2, "#c62828"}};
    const double unit = std::stod(bars[1]->Attr("height"));  // one fault
    double lastX = -1;
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bars[i]->tag, expected[i].shape);
        EXPECT_EQ(bars[i]->Attr("fill"), expected[i].colour);
        if (bars[i]->tag == "rect") {
            EXPECT_NEAR(std::stod(bars[i]->Attr("height")), expected[i].faults * unit, 0.11);
            const double x = std::stod(bars[i]->Attr("x"));
            EXPECT_GT(x, lastX) << "in the order played";
            lastX = x;
        }
        EXPECT_EQ(bars[i]->All("title").size(), 1u);
    }
    // Five faults fill the plot: the unit is a fifth of it.
    EXPECT_NEAR(unit * 5, 250 - 34 - 44, 0.5);
    // Each outcome has a mark of its own above its bar, so colour is not all that tells them
    // apart; the legend pairs each mark with its name.
    std::vector<std::string> marks;
    for (const test::HtmlNode* m : charts[0]->WithClass("mark"))
        marks.push_back(m->Text());
    EXPECT_EQ(marks, (std::vector<std::string>{"\u2717", "\u2013", "\u2713", "\u2013", "\u2717"}));
    std::vector<std::string> legend;
    for (const test::HtmlNode* l : charts[0]->WithClass("legend"))
        legend.push_back(l->Text());
    EXPECT_EQ(legend,
              (std::vector<std::string>{"\u2713 Safe", "\u2717 Accident", "\u2013 Unfinished"}));
}

TEST(TrainingReport, CsvHasARowPerAttemptWithTheFiguresOfThePage) {
    UtcZone utc;
    GameTexts texts("German");
    std::vector<TrainingRun> runs = SampleRuns();
    // A name that needs quoting: a comma and a quote.
    runs[1].learner = "Lehrling \"7\", Halle 2";
    const std::string csv = TrainingReportCsv(runs);
    // RFC 4180: every record ends with CRLF, no bare line feeds.
    ASSERT_GE(csv.size(), 2u);
    EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
    std::vector<std::string> lines;
    for (size_t start = 0; start < csv.size();) {
        const size_t end = csv.find("\r\n", start);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(csv.substr(start, end - start));
        start = end + 2;
    }
    for (const std::string& l : lines)
        EXPECT_EQ(l.find('\n'), std::string::npos);
    ASSERT_EQ(lines.size(), 7u) << "a header and six attempts";
    const std::string header =
        De("Learner") + "," + De("Training run") + "," + De("Attempt") + "," +
        De("Attempt in the run") + "," + De("Started") + "," + De("Language") + "," + De("Apron") +
        "," + De("Gloves") + "," + De("Face protection") + "," + De("Disc") + "," +
        De("Work piece") + "," + De("Grinder speed") + "," + De("Grip") + "," + De("Faults found") +
        "," + De("Warnings heeded") + "," + De("Warnings ignored") + "," +
        De("Gear changed after the warning") + "," + De("Outcome") + "," + De("Duration (seconds)");
    EXPECT_EQ(lines[0], header);
    const std::string learner = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(lines[1],
              learner + ",1,1,1,2024-03-04T08:00:20+00:00,Deutsch," + De("Leather apron") + "," +
                  De("Rubber gloves") + "," + De("Safety glasses only") + "," +
                  De("125 mm high-speed cutting disc, max 15,300 RPM").insert(0, "\"") + "\"," +
                  De("Steel pipe") + "," + De("Speed 5: 11,500 RPM") + ",\"" +
                  De("Both hands, side handle") + "\"," + De("The face was not fully protected") +
                  "; " + De("The hands were not protected") + ",0,1,," + De("Accident") + ",9.50");
    EXPECT_EQ(lines[2].substr(lines[2].size() - (De("Gloves").size() + 1 + De("Unfinished").size() +
                                                 De("Change gear").size() + 3 + 5)),
              De("Gloves") + "," + De("Unfinished") + " (" + De("Change gear") + "),4.06");
    // The named learner, quoted with the quote doubled.
    EXPECT_EQ(lines[6].rfind("\"Lehrling \"\"7\"\", Halle 2\",1,1,1,", 0), 0u) << lines[6];
}

TEST(TrainingReport, ThePageIsSelfContainedAndEscapesWhatItShows) {
    GameTexts texts("English");
    Page p(SampleRuns(), 0, "English");
    EXPECT_TRUE(p.doc->All("script").empty());
    // A std::function rather than a plain lambda, because the walk calls itself for the children
    // and must capture its own name.
    std::function<void(const test::HtmlNode&)> walk = [&](const test::HtmlNode& n) {
        for (const auto& [name, value] : n.attributes) {
            EXPECT_NE(name, "src") << n.tag;
            EXPECT_NE(name, "href") << n.tag;
            EXPECT_NE(name, "xlink:href") << n.tag;
            // rfind with position 0 matches only at the start, so this rejects event handler
            // attributes such as onclick.
            EXPECT_EQ(name.rfind("on", 0), std::string::npos) << name;
        }
        for (const auto& c : n.children)
            walk(*c);
    };
    walk(*p.doc);
    const std::string style = p.doc->All("style")[0]->Text();
    EXPECT_EQ(style.find("url("), std::string::npos);
    EXPECT_EQ(style.find("@import"), std::string::npos);
    // The trainer's name is shown as written, never read as markup.
    EXPECT_EQ(p.doc->WithClass("learner-name")[1]->Text(), "Apprentice <7>");
    // Searched in the raw HTML, because the parsed text would look the same to the check above
    // whichever way the name was written.
    EXPECT_EQ(p.html.find("<7>"), std::string::npos);
}

TEST(TrainingReport, SkippedLinesAreNotedAndAnEmptyRecordSaysSo) {
    GameTexts texts("French");
    Page skipped(SampleRuns(), 2, "French");
    EXPECT_EQ(
        skipped.Text("skipped"),
        GameTexts::In("French", "Lines of the record that could not be read were skipped:") + " 2");
    Page whole(SampleRuns(), 0, "French");
    // With nothing skipped the note is absent altogether, not shown with a zero.
    EXPECT_EQ(whole.doc->ById("skipped"), nullptr);
    Page empty({}, 0, "French");
    EXPECT_EQ(empty.Text("empty"), GameTexts::In("French", "No attempts recorded yet."));
    EXPECT_TRUE(empty.doc->WithClass("learner").empty());
    // The page language follows the argument, so it is right even without a run to take it from.
    EXPECT_EQ(empty.doc->All("html")[0]->Attr("lang"), "fr");
}

// A record read as a stream shows the class overview before any learner's runs are read
// again: each row is folded from the few figures kept of each run, in the order played, and is
// the row the learner's summary gives, whatever order the runs were written in.
TEST(TrainingReport, TheOverviewFoldedFromEachRunsFiguresIsTheSummarys) {
    GameTexts texts("German");
    const std::vector<TrainingRun> sample = SampleRuns();
    TrainingRun none = sample[0];  // learner 1, played before anything, no attempt
    none.id = "0f8fad5b-d9cb-469f-a165-70867728950e";
    none.start = trainingtest::At("2024-03-03T08:00:00+01:00");
    none.end = trainingtest::At("2024-03-03T08:00:30+01:00");
    none.playSeconds = 30;
    none.attempts.clear();
    TrainingRun unjudged = sample[2];  // learner 1's second run: only the attempt left unjudged
    unjudged.attempts.resize(1);
    TrainingRun early = sample[2];  // learner 1's second run, played before the first
    early.id = "7c9e6679-7425-40de-944b-e07fc1f90ae7";
    early.start = trainingtest::At("2024-03-03T09:00:00+01:00");
    early.end = trainingtest::At("2024-03-03T09:02:00+01:00");
    TrainingRun safeFirst = sample[0];  // the safe attempt, then an accident
    safeFirst.attempts = {sample[0].attempts[2], sample[0].attempts[0]};
    TrainingRun carriedOn = sample[1];  // the named learner: an accident, no safe outcome
    carriedOn.attempts = {sample[0].attempts[0]};

    struct Case {
        const char* what;
        std::vector<TrainingRun> runs;
        // Learner 1's attempts until the first safe loadout, first outcome safe.
        std::optional<size_t> firstSafe;
        bool firstTry;
    };
    const Case cases[] = {
        {"as the runs ended", sample, 3, false},
        {"written the other way round", {sample[2], sample[1], sample[0]}, 3, false},
        {"a run without an attempt first, written last", {sample[0], sample[1], none}, 3, false},
        {"a run played earlier, written last", {sample[0], early}, 2 + 3, false},
        {"the safe outcome first, an unjudged run after", {unjudged, safeFirst}, 1, true},
        {"no safe outcome", {unjudged, carriedOn}, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<const TrainingRun*> played;
        for (const TrainingRun& run : c.runs)
            played.push_back(&run);
        std::stable_sort(played.begin(), played.end(),
                         [](const TrainingRun* a, const TrainingRun* b) {
                             return a->start.unixSeconds < b->start.unixSeconds;
                         });
        const std::vector<LearnerSummary> summaries = Summarize(c.runs);
        ASSERT_FALSE(summaries.empty());
        for (const LearnerSummary& s : summaries) {
            SCOPED_TRACE(s.learner);
            LearnerOverview folded;
            folded.learner = s.learner;
            for (const TrainingRun* run : played)
                if (run->learner == s.learner) folded.Add(FiguresOf(*run));
            const LearnerOverview whole = OverviewOf(s);
            EXPECT_EQ(folded.runs, whole.runs);
            EXPECT_EQ(folded.attempts, whole.attempts);
            EXPECT_EQ(folded.judged, whole.judged);
            EXPECT_EQ(folded.passed, whole.passed);
            EXPECT_EQ(folded.firstTryPass, whole.firstTryPass);
            EXPECT_EQ(folded.attemptsToFirstSafe, whole.attemptsToFirstSafe);
            EXPECT_EQ(folded.warningsIgnored, whole.warningsIgnored);
            EXPECT_DOUBLE_EQ(folded.seconds, whole.seconds);
            EXPECT_EQ(TrainingReportOverviewRow(folded), TrainingReportOverviewRow(whole));
            if (s.learner == sample[0].learner) {
                EXPECT_EQ(folded.attemptsToFirstSafe, c.firstSafe);
                EXPECT_EQ(folded.firstTryPass, c.firstTry);
            }
        }
    }
}

// A table is known as the game's own by its header row, in whichever of the game's languages
// it was written; nothing else is.
TEST(TrainingReport, ATableIsKnownByItsHeaderInEveryLanguage) {
    GameTexts texts("English");
    const char* languages[] = {"English",    "German",  "French", "Spanish",
                               "Portuguese", "Italian", "Russian"};
    std::vector<std::string> headers;
    for (const char* language : languages) {
        SCOPED_TRACE(language);
        Localization::currentLanguage() = language;
        const std::string table = TrainingReportCsv(SampleRuns());
        headers.push_back(TrainingReportCsvHeader());
        Localization::currentLanguage() = "Italian";
        EXPECT_TRUE(IsTrainingReportCsvHeader(table));
        EXPECT_TRUE(IsTrainingReportCsvHeader(headers.back())) << "an empty record's table";
        EXPECT_EQ(Localization::currentLanguage(), "Italian") << "the language is left as it was";
    }
    EXPECT_NE(headers[0], headers[1]) << "the header is in the table's language";
    std::string renamed = headers[1];
    renamed.replace(0, renamed.find(','), "Name");
    for (const std::string& other :
         {std::string(), std::string("name,score\r\nA,1\r\n"), renamed,
          headers[0].substr(0, headers[0].size() - 2), "x" + headers[0]}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(IsTrainingReportCsvHeader(other));
    }
}

}  // namespace

TEST(TrainingReport, AnAttemptPassedOnADiscBelowTheTopSpeedIsMarkedSafeThisTimeOnly) {
    GameTexts texts("German");
    std::vector<TrainingRun> runs = SampleRuns();
    runs[0].attempts[2].discBelowTopSpeed = true;  // the safe attempt of the first run
    // It reads back from the record as written.
    std::string why;
    const auto back = TrainingRun::FromJsonLine(runs[0].ToJsonLine(), why);
    ASSERT_TRUE(back) << why;
    EXPECT_TRUE(back->attempts[2].discBelowTopSpeed);
    EXPECT_FALSE(back->attempts[0].discBelowTopSpeed);
    // The report says so in place of "Safe".
    Page p(runs, 0, "German");
    const auto rows = p.doc->WithClass("attempts")[0]->All("tbody")[0]->Children("tr");
    EXPECT_EQ(Cells(*rows[2])[9], De("Safe this time: disc rated below the grinder's top speed"));
    // The statements carry it with the pass.
    bool noted = false;
    for (const nlohmann::json& s : xapi::Statements(runs, "https://lms.example.org/gs/"))
        if (s.contains("result"))
            for (const auto& [key, value] : s["result"]["extensions"].items())
                if (key.ends_with("/note"))
                    noted = value == "Safe this time: disc rated below the grinder's top speed";
    EXPECT_TRUE(noted);
    // Any other note is not a record of this version.
    std::string line = runs[0].ToJsonLine();
    line.replace(line.find("disc-below-top-speed"), 20, "something-else-noted");
    EXPECT_FALSE(TrainingRun::FromJsonLine(line, why));
}
