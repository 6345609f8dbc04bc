/*
 * Checks the path from marked-up text to styled runs, and from runs to what a label shows.
 * ParseMarkup() splits a string into runs that carry only what the tags said, and the label then
 * fills in its own size, colour and style for whatever a run leaves open. Tags that are unknown,
 * broken or unpaired must come through as ordinary text. A table covers the known cases, random
 * strings check the general rules, and the last test covers the label.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/ui/Markup.h"
#include "engine/ui/Text.h"
#include "support/TestWorld.h"

using eng::Rgba;
using eng::ui::ParseMarkup;
using eng::ui::TextRun;

namespace {

constexpr Rgba kTeal{0, 128 / 255.0f, 128 / 255.0f, 1};
constexpr Rgba kRed{1, 0, 0, 1};

// Builds an expected run. A size of 0 and a null colour mean that no tag set them, which is how
// the parser's runs leave them too.
TextRun R(std::string text, float size = 0, const Rgba* color = nullptr, bool b = false,
          bool i = false) {
    TextRun r;
    r.text = std::move(text);
    r.size = size;
    r.hasColor = color != nullptr;
    if (color) r.color = *color;
    r.bold = b;
    r.italic = i;
    return r;
}

// Spells the runs out for the failure message, with the colour only where a run has one.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string s;
    for (const TextRun& r : runs) {
        s += "[" + r.text + "|size " + std::to_string(r.size);
        if (r.hasColor)
            s += "|rgba " + std::to_string(r.color.r) + "," + std::to_string(r.color.g) + "," +
                 std::to_string(r.color.b) + "," + std::to_string(r.color.a);
        s += r.bold ? "|b" : "";
        s += r.italic ? "|i" : "";
        s += "]";
    }
    return s;
}

struct Case {
    const char* name;
    const char* input;
    std::vector<TextRun> runs;
};

TEST(Markup, ParsesIntoRuns) {
    // The alpha digits 80 in the hex case are 128 in decimal, hence 128 / 255.
    const Rgba half{1, 0, 0, 128 / 255.0f};
    const Rgba green{0, 1, 0, 1};
    // In the crossed tags case, </b> closes <b> over the still open <i>, so "<i>" becomes plain
    // text inside the bold run. The later </i> then has nothing left to close and stays as text in
    // a run without style.
    const Case cases[] = {
        {"plain", "Hello", {R("Hello")}},
        {"empty", "", {}},
        {"bold then plain", "<b>Bold</b> rest", {R("Bold", 0, nullptr, true), R(" rest")}},
        // The grinder-speed label.
        {"nested size and colour",
         "Grinding Speed<size=120><color=teal> 7500</color></size>",
         {R("Grinding Speed"), R(" 7500", 120, &kTeal)}},
        {"nested three deep",
         "<b>a<i>b<size=20>c</size></i></b>d",
         {R("a", 0, nullptr, true), R("b", 0, nullptr, true, true), R("c", 20, nullptr, true, true),
          R("d")}},
        {"inner colour wins",
         "<color=red>r<color=#00FF00>g</color>r</color>",
         {R("r", 0, &kRed), R("g", 0, &green), R("r", 0, &kRed)}},
        {"hex with alpha", "<color=#ff000080>x</color>", {R("x", 0, &half)}},
        {"quoted and any case",
         "<COLOR=\"Teal\">t</Color><Size=\"9.5\">s</size>",
         {R("t", 0, &kTeal), R("s", 9.5f)}},
        {"empty tag pair", "a<b></b>b", {R("ab")}},
        {"newlines kept", "<i>one\ntwo</i>", {R("one\ntwo", 0, nullptr, false, true)}},
        // Unknown, broken and unpaired tags stay in the text as typed.
        {"unknown tag", "<u>x</u>", {R("<u>x</u>")}},
        {"unclosed", "<b>x", {R("<b>x")}},
        {"stray end tag", "x</b>y", {R("x</b>y")}},
        {"crossed tags", "<b><i>x</b></i>", {R("<i>x", 0, nullptr, true), R("</i>")}},
        {"unclosed inside closed", "<b><i>x</b>", {R("<i>x", 0, nullptr, true)}},
        {"size without value", "<size=>x</size>", {R("<size=>x</size>")}},
        {"negative size", "<size=-3>x</size>", {R("<size=-3>x</size>")}},
        {"huge size", "<size=100000>x</size>", {R("<size=100000>x</size>")}},
        {"size not a number", "<size=big>x</size>", {R("<size=big>x</size>")}},
        {"short hex", "<color=#12345>x</color>", {R("<color=#12345>x</color>")}},
        {"bad hex digit", "<color=#12345g>x</color>", {R("<color=#12345g>x</color>")}},
        {"unknown colour", "<color=plaid>x</color>", {R("<color=plaid>x</color>")}},
        {"bold with value", "<b=1>x</b>", {R("<b=1>x</b>")}},
        {"end tag with value", "<size=5>x</size=5>", {R("<size=5>x</size=5>")}},
        {"comparison", "a < b > c", {R("a < b > c")}},
        {"open bracket before tag", "<<b>x</b>", {R("<"), R("x", 0, nullptr, true)}},
        {"never ends", "<b", {R("<b")}},
        {"space in tag", "<size = 5>x</size>", {R("<size = 5>x</size>")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TextRun> got = ParseMarkup(c.input);
        EXPECT_EQ(got, c.runs) << Describe(got) << "\nwanted\n" << Describe(c.runs);
    }
}

TEST(Markup, ColourNames) {
    Rgba c;
    // The colour is read only after a call that returned true; the failing calls below check the
    // result alone.
    ASSERT_TRUE(eng::ui::ParseColor("teal", c));
    EXPECT_EQ(c, kTeal);
    ASSERT_TRUE(eng::ui::ParseColor("#FFFFFF00", c));
    EXPECT_EQ(c, (Rgba{1, 1, 1, 0}));
    EXPECT_FALSE(eng::ui::ParseColor("", c));
    EXPECT_FALSE(eng::ui::ParseColor("#", c));
    EXPECT_FALSE(eng::ui::ParseColor("tealish", c));
}

// Whatever comes in (a hostile translation file, say), parsing ends and keeps every character
// that is not part of a tag it understood.
TEST(Markup, RandomInputNeverBreaks) {
    // Made of the characters that tags are written with, so random strings often come close to a
    // tag or form one.
    const std::string alphabet = "<>/=#biszecolr1a0f \"";
    // The fixed seed gives the same strings on each run, so a failure can be repeated; the checks
    // also print the string that broke them.
    std::mt19937 rng(7);
    for (int n = 0; n < 2000; ++n) {
        std::string s;
        // Lengths run from 0 to 39, so the empty string is tried as well.
        int len = static_cast<int>(rng() % 40);
        for (int k = 0; k < len; ++k)
            s += alphabet[rng() % alphabet.size()];
        std::vector<TextRun> runs = ParseMarkup(s);
        std::string joined = eng::ui::JoinRuns(runs);
        // Parsing may take tags out but must never add text.
        ASSERT_LE(joined.size(), s.size()) << s;
        for (size_t k = 0; k < runs.size(); ++k) {
            // Runs are never empty and neighbours differ in style. Text on both sides of an empty
            // tag pair therefore joins up: "a<b></b>b" is one run, "ab".
            ASSERT_FALSE(runs[k].text.empty()) << s;
            if (k > 0) {
                ASSERT_FALSE(runs[k].SameStyle(runs[k - 1])) << s;
            }
        }
        // Without a '<' there can be no tag, so the text must come back unchanged.
        if (s.find('<') == std::string::npos) {
            ASSERT_EQ(joined, s);
        }
    }
    // Long runs of '<' stay linear enough to finish at once.
    std::string many(200000, '<');
    // None of these brackets ever becomes a tag, so all 200000 must come back.
    EXPECT_EQ(eng::ui::JoinRuns(ParseMarkup(many)), many);
}

TEST(TextLabel, RunsFollowTheTextAndTheLabelStyle) {
    test::TestWorld w;
    auto* label = w.Create("Label")->Add<eng::ui::Text>();
    EXPECT_FALSE(label->catchesPointer);
    label->fontSize = 30;
    label->color = {1, 1, 1, 0.5f};
    label->text = "Speed <size=120><color=teal>7500</color></size>";
    ASSERT_EQ(label->Runs().size(), 2u);
    EXPECT_EQ(label->ShownText(), "Speed 7500");
    // These references are used only while the text stays as it is; the label has other runs once
    // a new text is set below.
    const TextRun& plain = label->Runs()[0];
    const TextRun& speed = label->Runs()[1];
    // The plain run has no size of its own and takes the label's 30, while the tagged one keeps
    // its 120.
    EXPECT_EQ(label->RunSize(plain), 30);
    EXPECT_EQ(label->RunSize(speed), 120);
    EXPECT_EQ(label->RunColor(plain), (Rgba{1, 1, 1, 0.5f}));
    // A marked-up colour still fades with the label.
    EXPECT_EQ(label->RunColor(speed), (Rgba{kTeal.r, kTeal.g, kTeal.b, 0.5f}));

    // The label's style adds to the tags: "y" stands outside any tag and is still italic, but only
    // "x" is bold.
    label->fontStyle = eng::ui::FontStyle::Italic;
    label->text = "<b>x</b>y";
    ASSERT_EQ(label->Runs().size(), 2u);
    EXPECT_TRUE(label->RunBold(label->Runs()[0]));
    EXPECT_FALSE(label->RunBold(label->Runs()[1]));
    EXPECT_TRUE(label->RunItalic(label->Runs()[1]));

    // Turning rich text off takes effect without setting the text again, and the tags are then
    // shown as typed.
    label->richText = false;
    EXPECT_EQ(label->ShownText(), "<b>x</b>y");
    label->text.clear();
    EXPECT_TRUE(label->Runs().empty());
}

}  // namespace
