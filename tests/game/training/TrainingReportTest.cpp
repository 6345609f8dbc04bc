// The report page read back as HTML: the figures per learner, the faults with their lessons,
// the chart's bars and the table of attempts, all in the stored language's texts (compared with
// the localization resource itself), self-contained, and with the learner's name escaped.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HtmlDocument.h"
#include "TrainingTestKit.h"
#include "game/training/TrainingReport.h"
#include "game/training/XapiStatements.h"

namespace {

using trainingtest::GameTexts;
using trainingtest::SampleRuns;

struct Page {
    std::string html;
    std::unique_ptr<test::HtmlNode> doc;
    Page(const std::vector<TrainingRun>& runs, size_t skipped, const std::string& language) {
        html = TrainingReportHtml(runs, skipped, language);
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

std::string De(const std::string& key) {
    return GameTexts::In("German", key);
}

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
    const Figure figures[] = {
        {"learner-1-runs", "2"},         {"learner-1-attempts", "5"},
        {"learner-1-pass-rate", "20%"},  {"learner-1-first-safe", "3"},
        {"learner-2-runs", "1"},         {"learner-2-attempts", "1"},
        {"learner-2-pass-rate", "100%"}, {"learner-2-first-safe", "1"},
    };
    for (const Figure& f : figures) {
        SCOPED_TRACE(f.id);
        EXPECT_EQ(p.Text(f.id), f.value);
    }
    // Each figure is labelled in German.
    const auto labels = sections[0]->All("dt");
    ASSERT_EQ(labels.size(), 4u);
    EXPECT_EQ(labels[3]->Text(), De("Attempts until the first safe loadout"));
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
        const char* lesson;
    };
    // Hands in two attempts first; the rest once each, in the order the rules are judged.
    const Row expected[] = {
        {"HANDBREAK", "The hands were not protected", "2",
         "Don't forget wear gloves to protect your hands while grinding!"},
        {"GRIPBREAK", "The grinder was held unsafely", "1",
         "You were gripping the grinder incorrectly. Ensure that your hands are placed on the "
         "handles and away from the disc."},
        {"DISCBREAK", "The disc was rated below the grinder's speed", "1",
         "The grinding disc You were using had a lower RPM tolerance than the rpm rating of the "
         "grinder, causing it to break off. Please try again."},
        {"FACEBREAK", "The face was not fully protected", "1",
         "You weren't wearing sufficient face protection. Don't forget to protect your face "
         "while grinding. Please try again."},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].fault);
        EXPECT_EQ(rows[i]->Attr("data-fault"), expected[i].fault);
        EXPECT_EQ(Cells(*rows[i]),
                  (std::vector<std::string>{De(expected[i].name), expected[i].count,
                                            De(expected[i].lesson)}));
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
    ASSERT_EQ(head.size(), 8u);
    EXPECT_EQ(head[5]->Text(), De("Gear changed after the warning"));
    const auto rows = tables[0]->All("tbody")[0]->Children("tr");
    ASSERT_EQ(rows.size(), 5u);

    const std::vector<std::string> accident = Cells(*rows[0]);
    ASSERT_EQ(accident.size(), 8u);
    EXPECT_EQ(accident[0], "1");
    EXPECT_EQ(accident[3],
              De("The face was not fully protected") + " " + De("The hands were not protected"));
    EXPECT_EQ(accident[4], "1");
    EXPECT_EQ(accident[5], "–");
    EXPECT_EQ(accident[6], De("Accident"));
    EXPECT_EQ(accident[7], "0:10");
    // The items behind the faults are marked in the loadout.
    std::vector<std::string> marked;
    for (const test::HtmlNode* bad : rows[0]->WithClass("bad"))
        marked.push_back(bad->Text());
    EXPECT_EQ(marked, (std::vector<std::string>{De("Rubber gloves"), De("Safety glasses only")}));

    const std::vector<std::string> warned = Cells(*rows[1]);
    EXPECT_EQ(warned[5], De("Gloves"));
    EXPECT_EQ(warned[6], De("Unfinished") + " (" + De("Change gear") + ")");
    EXPECT_EQ(Cells(*rows[2])[3], De("None"));
    EXPECT_EQ(Cells(*rows[2])[6], De("Safe"));
    EXPECT_EQ(Cells(*rows[3])[6], De("Unfinished") + " (" + De("Back to menu") + ")");
    EXPECT_EQ(Cells(*rows[4])[7], "1:05");
    EXPECT_EQ(rows[4]->Attr("class"), "attempt outcome-accident");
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
}

TEST(TrainingReport, ThePageIsSelfContainedAndEscapesWhatItShows) {
    GameTexts texts("English");
    Page p(SampleRuns(), 0, "English");
    EXPECT_TRUE(p.doc->All("script").empty());
    std::function<void(const test::HtmlNode&)> walk = [&](const test::HtmlNode& n) {
        for (const auto& [name, value] : n.attributes) {
            EXPECT_NE(name, "src") << n.tag;
            EXPECT_NE(name, "href") << n.tag;
            EXPECT_NE(name, "xlink:href") << n.tag;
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
    EXPECT_EQ(p.html.find("<7>"), std::string::npos);
}

TEST(TrainingReport, SkippedLinesAreNotedAndAnEmptyRecordSaysSo) {
    GameTexts texts("French");
    Page skipped(SampleRuns(), 2, "French");
    EXPECT_EQ(
        skipped.Text("skipped"),
        GameTexts::In("French", "Lines of the record that could not be read were skipped:") + " 2");
    Page whole(SampleRuns(), 0, "French");
    EXPECT_EQ(whole.doc->ById("skipped"), nullptr);
    Page empty({}, 0, "French");
    EXPECT_EQ(empty.Text("empty"), GameTexts::In("French", "No attempts recorded yet."));
    EXPECT_TRUE(empty.doc->WithClass("learner").empty());
    EXPECT_EQ(empty.doc->All("html")[0]->Attr("lang"), "fr");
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
    EXPECT_EQ(Cells(*rows[2])[6], De("Safe this time: disc rated below the grinder's top speed"));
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
