// Checks the shipped localization resource: every offered language must carry a text for every
// English key, each translation must say what its English text says (the same numbers, the same
// layout), and every language must be written the way that language is written.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/Markup.h"
#include "game/localization/LanguageNames.h"
#include "game/ui/RizurIvovideTip.h"

namespace {

using nlohmann::json;

// The language names are also the flag sprite names and the stored "Language" values.
constexpr std::array<const char*, 7> kLanguages = {"English",    "German",  "French", "Spanish",
                                                   "Portuguese", "Italian", "Russian"};

// The start screen's facts, as the game holds them.
const auto& kFacts = RizurIvovideTip::FactTable();

// Two bytes in UTF-8, C2 A0, which Visible relies on when it steps over it; the narrow one below
// takes three.
constexpr const char* kNbsp = "\u00a0";
constexpr const char* kNarrowNbsp = "\u202f";

// The English texts that are not their own keys: keys that are not true, not what grinder
// manuals teach, or not grammatical keep their wording (code looks them up) and show this text.
// Every other English text must equal its key.
std::map<std::string, std::string> EnglishTextsThatDifferFromTheirKeys() {
    // The list cannot go stale: the test that uses it reports an entry whose text equals its key,
    // whose key is missing from the English table or whose text differs from the table's.
    std::map<std::string, std::string> texts = {
        {"loadoutHeader", "Set the grinder speed"},
        {"Try to ensure that the RPM setting on the grinder is less than the RPM tolerance of the "
         "disc.\nGrinding Speed",
         "The disc's printed maximum speed must be at least the grinder's speed (on a real "
         "grinder: its top speed).\nGrinding speed"},
        {"Your disk might break!\nWould you like to substitute a disc with higher rpm tolerance?",
         "Your disc could burst!\nWould you like to fit a disc rated for a higher speed?"},
        {"Your face is not properly protected!\nWould you like to put on stronger head gear?",
         "Your face is not properly protected!\nWould you like to wear a face shield over safety "
         "glasses?"},
        {"Your hand is unprotected!\nWould you like to put on better gloves?",
         "Your hands are not protected!\nWould you like to wear close-fitting leather gloves?"},
        {"You are not wearing an apron suitable for grinding!\nWould like to wear a better apron?",
         "You are not wearing an apron suitable for grinding!\nWould you like to wear a leather "
         "apron?"},
        {"Good Job!", "Good job!"},
        {"You have learned to use the Angle Grinder safely!\nWell Done!",
         "You chose safe gear, the right disc and a safe grip!\nWell done!"},
        {"Oops! The disc broke!", "Oops! The disc burst!"},
        {"The grinding disc You were using had a lower RPM tolerance than the rpm rating of the "
         "grinder, causing it to break off. Please try again.",
         "Your disc was rated for a lower speed than the grinder was running at, so it burst. "
         "Please try again."},
        {"Don't forget wear gloves to protect your hands while grinding!",
         "Don't forget to wear close-fitting leather gloves to protect your hands while "
         "grinding!"},
        {"You weren't wearing sufficient face protection. Don't forget to protect your face while "
         "grinding. Please try again.",
         "You weren't wearing enough face protection. Wear a face shield over safety glasses while "
         "grinding. Please try again."},
        {"You weren't wearing a protective apron. Don't forget to protect your body while "
         "grinding.",
         "You weren't wearing a protective apron. Wear a leather apron to protect your body while "
         "grinding."},
        {"You were gripping the grinder incorrectly. Ensure that your hands are placed on the "
         "handles and away from the disc.",
         "You were holding the grinder incorrectly. Keep both hands on the handles, with the side "
         "handle fitted, and away from the disc."},
    };
    // These keys are whole sentences, so they are named by their index in FactTable; inserting or
    // reordering facts there shifts which fact each line corrects. Facts not listed, such as 2 and
    // 27, must read exactly as their keys.
    const std::vector<std::pair<size_t, const char*>> facts = {
        // Facts whose keys are false or misleading.
        {0, "In more than ten European countries the angle grinder is simply called a ‘Flex’."},
        {1,
         "Cut-off discs for stone and concrete have a diamond rim; discs for metal are mostly "
         "bonded abrasive."},
        {3,
         "The angle grinder was invented by the German company Ackermann + Schmitt, today "
         "called FLEX."},
        {4,
         "The first angle grinder came out in 1935; the first high-speed one, the type used "
         "today, in 1954."},
        {5,
         "FLEX, the company that made the first angle grinders, is based in Steinheim an der "
         "Murr, a small German town."},
        {6,
         "Angle grinders are often called one of the most dangerous power tools, so training "
         "matters."},
        {8,
         "The angle grinder is built so that, held with both hands, you control it and can "
         "still see the work."},
        {9,
         "Angle grinders run on mains power, batteries or compressed air; their big "
         "petrol-driven relatives are called cut-off saws."},
        {10,
         "Discs can be swapped for each job (cutting, grinding, brushing, polishing) as long "
         "as each is rated for the grinder."},
        {12, "An abrasive disc is a consumable: it wears down and must be replaced in time."},
        {13,
         "At work, eye protection for grinding is required by law in many countries, for "
         "example by OSHA in the USA."},
        {14,
         "Thin cutting discs are brittle: a disc that was dropped or bent can burst at speed, "
         "so check every disc before fitting it."},
        {15,
         "A grinder's disc can burst in use, so always fit the guard and handle the grinder "
         "with care."},
        {17,
         "Many angle grinders run well above 7,000 RPM; small ones reach 11,000 RPM and "
         "more."},
        {18,
         "Steinheim an der Murr, home of FLEX, is also famous for an early human skull found "
         "there in 1933."},
        {19,
         "Many people built early grinders, but the German firm Ackermann + Schmitt (FLEX) is "
         "usually credited with the angle grinder."},
        {26, "Good ventilation is a must when grinding: it makes dust and fumes."},
        {28,
         "The company that made the first angle grinders still exists: today it is FLEX and "
         "makes professional power tools."},
        {29,
         "With special diamond core bits, an angle grinder can drill small holes, for example "
         "in tiles."},
        {31,
         "Petrol-driven cut-off saws, big relatives of the angle grinder, are used by fire and "
         "rescue services."},
        {32,
         "The side handle is not optional: with both hands on the grinder you can hold it "
         "when it kicks back."},
        // Light corrections only: sentence case, "disc", spelling and grammar.
        {7, "Angle grinders replaced a lot of tools due to their versatility across many tasks."},
        {11, "Portable angle grinders are an essential tool for mobile metalworking tasks."},
        {16, "Angle grinders can be used on both stone and metal, among other things."},
        {20,
         "The angle grinder belongs to the family of ‘grinding machines’, the same family that "
         "includes the belt grinder and jig grinder, among others."},
        {21,
         "Angle grinders must be used away from flammable material due to the amount of sparks "
         "they produce."},
        {22,
         "The sound of the angle grinder and its various discs is used for creating many sound "
         "effects used in film and cinema."},
        {23, "Angle grinders are used to cut off rusted bolts that can’t be undone."},
        {24, "Angle grinders are used to clean weld marks on metal."},
        {25, "An angle grinder can be used to remove paint using low RPM."},
        {30,
         "Angle grinders range in price and are used by everyone from hobbyists to "
         "professionals."},
    };
    // at() throws for an index beyond the table, so a shortened table fails loudly here instead of
    // adding a wrong key.
    for (const auto& [index, english] : facts)
        texts[kFacts.at(index)] = english;
    return texts;
}

// How each language groups the digits of large numbers (4-digit numbers may go ungrouped).
const std::map<std::string, std::vector<std::string>>& ThousandsSeparators() {
    // French, Spanish and Russian also accept the plain space here, so "7 000" is read as 7000 and
    // the numbers still agree; the breakable space is reported by the test for numbers and units
    // instead.
    static const std::map<std::string, std::vector<std::string>> separators = {
        {"English", {","}},
        {"German", {"."}},
        {"French", {kNbsp, kNarrowNbsp, " "}},
        {"Spanish", {kNbsp, kNarrowNbsp, " "}},
        {"Portuguese", {"."}},
        {"Italian", {"."}},
        {"Russian", {kNbsp, kNarrowNbsp, " "}},
    };
    return separators;
}

// Units written after a number; a translation keeps them on the number's line.
constexpr std::array<const char*, 10> kUnits = {"mm",     "m/s",      "RPM", "rpm", "U/min",
                                                "tr/min", "giri/min", "мм",  "м/с", "об/мин"};

// Compares characters directly because std::isdigit is undefined for a negative char, which UTF-8
// bytes beyond ASCII are where char is signed.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Every byte of a character beyond ASCII counts as a letter, so a Cyrillic unit followed by more
// Cyrillic letters is taken as the start of a longer word and not as a unit.
bool IsLetterByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// True for exactly three digits: in "1,2345" the fourth digit after the comma rules the group out,
// so the text names 1 and 2345. The length test comes first and keeps each index inside the text,
// so a separator at the very end does no harm.
bool ThreeDigitsAt(const std::string& text, size_t i) {
    return i + 3 <= text.size() && IsDigit(text[i]) && IsDigit(text[i + 1]) &&
           IsDigit(text[i + 2]) && (i + 3 == text.size() || !IsDigit(text[i + 3]));
}

// The numbers a text names, in order, with digit groups joined by the language's separators:
// "12.250" in German is 12250, in English it is 12 and 250.
std::vector<int64_t> Numbers(const std::string& text, const std::vector<std::string>& separators) {
    std::vector<int64_t> numbers;
    size_t i = 0;
    while (i < text.size()) {
        if (!IsDigit(text[i])) {
            ++i;
            continue;
        }
        int64_t value = 0;
        // Stops while value * 10 still fits in 64 bits. Digits left over from a longer run start a
        // further number in the next round of the outer loop.
        while (i < text.size() && IsDigit(text[i]) && value < INT64_MAX / 100)
            value = value * 10 + (text[i++] - '0');
        // Joins one group per round: "1,234,567" goes from 1 to 1234 to 1234567. A round that
        // finds no separator with three digits behind it ends the number, which leaves a comma or
        // full stop of the sentence alone.
        for (bool grouped = true; grouped;) {
            grouped = false;
            for (const std::string& separator : separators) {
                if (text.compare(i, separator.size(), separator) == 0 &&
                    ThreeDigitsAt(text, i + separator.size())) {
                    i += separator.size();
                    for (int d = 0; d < 3; ++d)
                        value = value * 10 + (text[i++] - '0');
                    // A further group is tried only while there is room for three more digits.
                    grouped = value < INT64_MAX / 1000;
                    break;
                }
            }
        }
        numbers.push_back(value);
    }
    return numbers;
}

// Starts every line with a break, so a list printed after a message stands below it, indented by
// two.
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += "\n  " + line;
    return out;
}

// Shows line breaks and no-break spaces visibly so a failure message names the text exactly.
std::string Visible(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            out += "\\n";
        } else if (text.compare(i, 2, kNbsp) == 0) {
            out += "<nbsp>";
            ++i;
        } else {
            out += text[i];
        }
    }
    return "\"" + out + "\"";
}

std::string NumberList(const std::vector<int64_t>& numbers) {
    std::string out;
    for (int64_t n : numbers)
        out += (out.empty() ? "" : " ") + std::to_string(n);
    return "[" + out + "]";
}

// Knows the ASCII white space only; a no-break space at either end of a text does not count.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Counts the bytes that do not continue a character: in UTF-8 a continuation byte has 10 as its
// top two bits. The unit "м/с" has 5 bytes and 3 code points.
size_t CodePoints(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The words of a text in lower case: ASCII and Cyrillic capitals are folded, other letters
// are kept as they are.
std::set<std::string> Words(const std::string& text) {
    std::set<std::string> words;
    std::string word;
    // Ends the current word. Two separators in a row leave it empty and add nothing.
    auto flush = [&] {
        if (!word.empty()) words.insert(word);
        word.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Zero at the end of the text, which is in none of the ranges below, so a character cut
        // off there is not read past.
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        // The capitals А to П keep their lead byte and move up by 0x20: В is D0 92, в is D0 B2.
        if (c == 0xD0 && next >= 0x90 && next <= 0x9F) {  // U+0410..U+041F
            word += {static_cast<char>(0xD0), static_cast<char>(next + 0x20)};
            ++i;
        } else if (c == 0xD0 && next >= 0xA0 && next <= 0xAF) {  // U+0420..U+042F
            // The lower-case letters р to я lie under the next lead byte: Т is D0 A2 and т is D1
            // 82, so the second byte goes down by 0x20.
            word += {static_cast<char>(0xD1), static_cast<char>(next - 0x20)};
            ++i;
        } else if (c >= 'A' && c <= 'Z') {
            word += static_cast<char>(c - 'A' + 'a');
        } else if (c >= 0x80 || (c >= 'a' && c <= 'z')) {
            // Bytes beyond ASCII stay part of the word, so "você" and "tú" come out whole.
            word += static_cast<char>(c);
        } else {
            flush();
        }
    }
    flush();
    return words;
}

// Holds the resource, parsed once and shared by every test here. The tests only read it, so their
// order does not matter. Most gather problems as text lines and expect the list to be empty, so
// one run names all the faulty texts and not just the first.
class AllLanguageTextTest : public ::testing::Test {
  protected:
    // A failure is stored here and not asserted: a missing file shows in loaded_, a syntax error
    // as a discarded value, as parse is told not to throw. SetUp turns both into messages.
    static void SetUpTestSuite() {
        std::ifstream file(std::string(GS_SOURCE_DIR) + "/assets/AllLanguageText.json",
                           std::ios::binary);
        // Asked before reading, so it says whether the file could be opened.
        loaded_ = file.good();
        std::ostringstream text;
        text << file.rdbuf();
        resource_ = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    }

    // Each check makes the next one meaningful, from a readable file to an object for every
    // language. A failed ASSERT here keeps the test body from running, so the tests can use Table
    // without checks of their own.
    void SetUp() override {
        ASSERT_TRUE(loaded_) << "assets/AllLanguageText.json could not be read";
        ASSERT_FALSE(resource_.is_discarded()) << "assets/AllLanguageText.json is not valid JSON";
        ASSERT_TRUE(resource_.is_object()) << "the top level must be an object of languages";
        for (const char* language : kLanguages) {
            // contains comes before the index: on a json that is not const, operator[] adds a
            // missing key as null.
            ASSERT_TRUE(resource_.contains(language)) << "no table for " << language;
            ASSERT_TRUE(resource_[language].is_object()) << language << " is not an object";
        }
    }

    // The name must be one of kLanguages, whose presence SetUp has checked; another name would be
    // added to the shared resource. The const result makes sure callers cannot do the same with
    // text keys.
    static const json& Table(const char* language) { return resource_[language]; }

    // Calls check(key, english, text) for every string text of every translation whose key has
    // an English string text.
    using Check = std::function<void(const char* language, const std::string& key,
                                     const std::string& english, const std::string& text)>;
    static void ForEachTranslation(const Check& check) {
        const json& english = Table("English");
        for (const char* language : kLanguages) {
            if (std::string(language) == "English") continue;
            for (const auto& [key, value] : Table(language).items()) {
                // Entries skipped here are not lost: other tests report texts that are not strings
                // and keys that English lacks. contains is asked first, as indexing a const json
                // with a missing key is undefined.
                if (!value.is_string() || !english.contains(key) || !english[key].is_string())
                    continue;
                check(language, key, english[key].get_ref<const std::string&>(),
                      value.get_ref<const std::string&>());
            }
        }
    }

    static inline bool loaded_ = false;
    static inline json resource_;
};

TEST_F(AllLanguageTextTest, EveryTextIsANonEmptyCleanString) {
    std::vector<std::string> problems;
    for (const char* language : kLanguages) {
        for (const auto& [key, value] : Table(language).items()) {
            const std::string where = std::string(language) + " " + Visible(key);
            if (!value.is_string()) {
                problems.push_back(where + ": not a string");
                continue;
            }
            const std::string& text = value.get_ref<const std::string&>();
            // Tested first, because front() and back() need at least one character.
            if (text.empty()) {
                problems.push_back(where + ": empty text");
            } else if (IsSpace(text.front()) || IsSpace(text.back())) {
                problems.push_back(where + ": leading or trailing white space");
            }
            // Labels render size and colour markup; a bracket outside a tag they understand
            // would show as typed, or swallow the text after it once tags change.
            const std::string shown = eng::ui::JoinRuns(eng::ui::ParseMarkup(text));
            if (shown.find('<') != std::string::npos || shown.find('>') != std::string::npos)
                problems.push_back(where + ": contains markup brackets outside a tag");
        }
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(AllLanguageTextTest, EveryLanguageHasExactlyTheEnglishKeys) {
    const json& english = Table("English");
    for (const char* language : kLanguages) {
        const json& table = Table(language);
        std::vector<std::string> missing;
        std::vector<std::string> extra;
        // Two passes are needed: the first finds keys the language lacks, the second keys that
        // only it has. A misspelt key shows up in both lists.
        for (const auto& [key, value] : english.items()) {
            if (!table.contains(key)) missing.push_back(Visible(key));
        }
        for (const auto& [key, value] : table.items()) {
            if (!english.contains(key)) extra.push_back(Visible(key));
        }
        EXPECT_TRUE(missing.empty()) << language << " lacks:" << Join(missing);
        EXPECT_TRUE(extra.empty()) << language << " has keys English lacks:" << Join(extra);
    }
}

TEST_F(AllLanguageTextTest, EnglishTextsAreTheirKeysButForTheListedCorrections) {
    const json& english = Table("English");
    const std::map<std::string, std::string> listed = EnglishTextsThatDifferFromTheirKeys();

    std::vector<std::string> problems;
    // The first pass checks the listed entries against the table, the second that every text not
    // listed is its own key, so together they cover the whole English table.
    for (const auto& [key, text] : listed) {
        if (text == key) problems.push_back(Visible(key) + ": listed, but its text is the key");
        if (!english.contains(key)) {
            problems.push_back(Visible(key) + ": listed, but not in the English table");
        } else if (english[key] != text) {
            problems.push_back(Visible(key) + " -> " + english[key].dump() + ", listed " +
                               Visible(text));
        }
    }
    for (const auto& [key, value] : english.items()) {
        if (listed.count(key)) continue;
        if (!value.is_string() || value.get_ref<const std::string&>() != key)
            problems.push_back(Visible(key) + " -> " + value.dump() + ", not its key");
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// The warning dialog stacks its messages and the speed label puts its caption on a second line;
// a translation that drops or adds a line break or a style changes that layout.
TEST_F(AllLanguageTextTest, TranslationsKeepTheLayoutOfTheirEnglishText) {
    // Reduces a text to the styles of its runs by emptying the words out, so two texts match when
    // the same styles follow each other in the same order, whatever is written in them.
    auto styles = [](const std::string& text) {
        std::vector<eng::ui::TextRun> runs = eng::ui::ParseMarkup(text);
        for (eng::ui::TextRun& run : runs)
            run.text.clear();
        return runs;
    };
    std::vector<std::string> problems;
    ForEachTranslation([&](const char* language, const std::string& key, const std::string& english,
                           const std::string& text) {
        const std::string where = std::string(language) + " " + Visible(key);
        // Only the number of breaks is compared, not where they fall.
        const auto englishBreaks = std::count(english.begin(), english.end(), '\n');
        const auto textBreaks = std::count(text.begin(), text.end(), '\n');
        if (englishBreaks != textBreaks) {
            problems.push_back(where + ": " + std::to_string(textBreaks) +
                               " line breaks, English has " + std::to_string(englishBreaks));
        }
        if (styles(english) != styles(text))
            problems.push_back(where + ": its markup styles differ from the English text's");
    });
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Tests the Numbers helper itself, because the comparison of all translations is worth only as
// much as its reading of numbers.
TEST_F(AllLanguageTextTest, NumbersAreReadWithTheirLanguagesSeparators) {
    const auto& separators = ThousandsSeparators();
    struct Case {
        const char* language;
        const char* text;
        std::vector<int64_t> numbers;
    };
    // The same digits read differently by language: "12.250" is one number in German and two in
    // English, "12,250" the other way round. A full stop at the end, a comma before a space and
    // the no-break space before the colon in "Vitesse 1" must not join anything.
    const std::vector<Case> cases = {
        {"English", "Speed 5: 11,500 RPM", {5, 11500}},
        {"English", "12.250 and 12 250", {12, 250, 12, 250}},
        {"English", "in 1954, 2 discs; 1,2345", {1954, 2, 1, 2345}},
        {"German", "max. 12.250\u00a0U/min, 1954.", {12250, 1954}},
        {"German", "12,250", {12, 250}},
        {"French",
         "Vitesse 1\u00a0: 2\u00a0800\u00a0tr/min, 7 000 ou 7\u202f000",
         {1, 2800, 7000, 7000}},
        {"Russian", "7000\u00a0об/мин и 11\u00a0000", {7000, 11000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + Visible(c.text));
        EXPECT_EQ(Numbers(c.text, separators.at(c.language)), c.numbers);
    }
}

TEST_F(AllLanguageTextTest, NumbersInEveryTranslationAgreeWithTheEnglish) {
    const auto& separators = ThousandsSeparators();
    std::vector<std::string> problems;
    ForEachTranslation([&](const char* language, const std::string&, const std::string& english,
                           const std::string& text) {
        // Each side is read with its own separators, so "11,500" in English matches "11.500" in
        // German.
        std::vector<int64_t> expected = Numbers(english, separators.at("English"));
        std::vector<int64_t> found = Numbers(text, separators.at(language));
        // Word order differs between languages, so the order of the numbers is dropped. Repeats
        // are kept: a number named twice in English must be named twice in the translation.
        std::sort(expected.begin(), expected.end());
        std::sort(found.begin(), found.end());
        if (expected != found) {
            problems.push_back(std::string(language) + " " + Visible(text) + ": numbers " +
                               NumberList(found) + ", English " + NumberList(expected));
        }
    });
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Labels break lines at spaces; a number must not be split from its digit groups or its unit.
TEST_F(AllLanguageTextTest, TranslationsKeepNumbersWithTheirUnitsOnOneLine) {
    std::vector<std::string> problems;
    ForEachTranslation(
        [&](const char* language, const std::string&, const std::string&, const std::string& text) {
            for (size_t i = 0; i + 1 < text.size(); ++i) {
                // Only the plain space is looked for; a no-break space has other bytes and passes.
                // Since i + 1 is inside the text, i + 2 is at most its size and the checks below
                // stay in range.
                if (!IsDigit(text[i]) || text[i + 1] != ' ') continue;
                // A group of three digits after the space, as in "7 000".
                bool split = ThreeDigitsAt(text, i + 2);
                for (const char* unit : kUnits) {
                    const std::string u = unit;
                    // A unit counts only if no letter follows: the space in "3 mm." is reported,
                    // but not one before a longer word that merely begins with mm.
                    const size_t end = i + 2 + u.size();
                    if (text.compare(i + 2, u.size(), u) == 0 &&
                        (end == text.size() || !IsLetterByte(text[end])))
                        split = true;
                }
                if (split) {
                    problems.push_back(std::string(language) + " " + Visible(text) +
                                       ": breakable space after a number");
                    break;
                }
            }
        });
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(AllLanguageTextTest, EachLanguageUsesItsOwnQuotationMarks) {
    struct Marks {
        const char* language;
        const char* open;  // empty: the closing mark doubles as the apostrophe
        const char* close;
        bool spacedInside;  // a no-break space on the inner side of each mark
        std::vector<std::string> foreign;
    };
    // The same character can play different parts: “ closes a German quotation and opens a
    // Portuguese one. English does not list the straight apostrophe as foreign, since its own
    // texts use it, as in "Don't forget".
    const std::vector<Marks> marks = {
        {"English", "", "’", false, {"\"", "«", "»", "„", "“", "”"}},
        {"German", "„", "“", false, {"\"", "'", "«", "»", "”", "‘"}},
        {"French", "«", "»", true, {"\"", "'", "„", "“", "”", "‘"}},
        {"Spanish", "«", "»", false, {"\"", "'", "„", "“", "”", "‘"}},
        {"Portuguese", "“", "”", false, {"\"", "'", "«", "»", "„", "‘"}},
        {"Italian", "«", "»", false, {"\"", "'", "„", "“", "”", "‘"}},
        {"Russian", "«", "»", false, {"\"", "'", "„", "“", "”", "‘"}},
    };
    // Counts whole marks, which may be several bytes long. An empty mark would match at every
    // position, so the caller leaves out a language with no opening mark before counting.
    auto count = [](const std::string& text, const std::string& mark) {
        size_t n = 0;
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
            ++n;
        return n;
    };
    std::vector<std::string> problems;
    for (const Marks& m : marks) {
        for (const auto& [key, value] : Table(m.language).items()) {
            if (!value.is_string()) continue;
            const std::string& text = value.get_ref<const std::string&>();
            const std::string where = std::string(m.language) + " " + Visible(text);
            for (const std::string& mark : m.foreign)
                if (text.find(mark) != std::string::npos)
                    problems.push_back(where + ": uses " + mark);
            const std::string open = m.open;
            const std::string close = m.close;
            // English ends here: its closing mark is also the apostrophe of "can’t", so counting
            // pairs would fail.
            if (open.empty()) continue;
            const size_t opened = count(text, open);
            // Equal counts are asked for, not the order or nesting of the marks.
            if (opened != count(text, close)) problems.push_back(where + ": unpaired marks");
            // For French, each opening mark must have a no-break space after it and each closing
            // one a no-break space before it, so both counts equal the number of pairs. The narrow
            // no-break space does not satisfy this.
            if (m.spacedInside &&
                (count(text, open + kNbsp) != opened || count(text, kNbsp + close) != opened))
                problems.push_back(where + ": no no-break space inside the marks");
        }
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Labels break lines only at spaces, so one long word sets the narrowest a label can be and
// overflows the fact label on a small phone. The bound is the longest word the texts need.
TEST_F(AllLanguageTextTest, EveryWordIsShortEnoughToWrap) {
    constexpr size_t kLongestWord = 24;
    std::vector<std::string> problems;
    for (const char* language : kLanguages) {
        for (const auto& [key, value] : Table(language).items()) {
            if (!value.is_string()) continue;
            const std::string& text = value.get_ref<const std::string&>();
            size_t start = 0;
            // With <= the piece after the last separator is read as well; end is then the size,
            // start becomes size + 1 and the loop stops. An empty text gives one empty word.
            while (start <= text.size()) {
                // No-break spaces are not break points, so a number with its groups and unit is
                // one word: 11 000 tr/min joined by them counts 13 characters.
                size_t end = text.find_first_of(" \n", start);
                if (end == std::string::npos) end = text.size();
                const std::string word = text.substr(start, end - start);
                // Measured in characters, since Cyrillic letters take two bytes each: 24 of them
                // are 48 bytes and still pass.
                if (CodePoints(word) > kLongestWord)
                    problems.push_back(std::string(language) + " " + Visible(word));
                start = end + 1;
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Each language addresses the player one way throughout.
TEST_F(AllLanguageTextTest, EachLanguageKeepsOneFormOfAddress) {
    struct Address {
        const char* language;
        const char* used;
        // In lower case, as Words returns them. Whole words are compared, so "ta" does not match
        // inside "table".
        std::set<std::string> otherForm;
    };
    // The same word can be right in one language and wrong in another: "tu" is the Italian form
    // and the one French and Portuguese avoid here. English and German have no entry and are not
    // checked.
    const std::vector<Address> forms = {
        {"French", "vous", {"tu", "te", "toi", "ton", "ta", "tes"}},
        {"Spanish", "tú", {"usted", "ustedes"}},
        {"Portuguese", "você", {"tu", "te", "ti", "teu", "tua", "teus", "tuas", "contigo"}},
        {"Italian", "tu", {"voi", "vostro", "vostra", "vostri", "vostre"}},
        {"Russian", "вы", {"ты", "тебя", "тебе", "тобой", "твой", "твоя", "твоё", "твои"}},
    };
    std::vector<std::string> problems;
    for (const Address& form : forms) {
        for (const auto& [key, value] : Table(form.language).items()) {
            if (!value.is_string()) continue;
            // Words gives each word once, so a form repeated in one text is reported once.
            for (const std::string& word : Words(value.get_ref<const std::string&>())) {
                if (form.otherForm.count(word)) {
                    problems.push_back(std::string(form.language) + " " + Visible(value) + ": \"" +
                                       word + "\", but the texts say " + form.used);
                }
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// Wordings found wrong in review; they must not come back.
TEST_F(AllLanguageTextTest, ReviewedMistranslationsStayCorrected) {
    struct Wrong {
        const char* language;
        const char* text;
        const char* why;
    };
    // The search is a plain, case-sensitive match of bytes: " disk" with its space finds the word
    // after another one, and "Angle Grinder" finds the capitalised form only. The reason goes into
    // the failure message.
    const std::vector<Wrong> wrong = {
        {"English", " disk", "the game says \"disc\""},
        {"English", "Angle Grinder", "sentence case: \"angle grinder\""},
        {"German", "Hand an der Scheibe", "the hand is next to the disc: \"neben der Scheibe\""},
        {"French", "tête d’engrenage", "the gear head is \"la tête de la meuleuse\""},
        {"Spanish", "Manos desnudas", "bare hands are \"Sin guantes\""},
        {"Portuguese", "Mãos nuas", "bare hands are \"Sem luvas\""},
        {"Portuguese", "rebarbadora", "Brazilian Portuguese says \"esmerilhadeira\""},
        {"Portuguese", "ecrã", "Brazilian Portuguese says \"tela\""},
        {"Portuguese", "betão", "Brazilian Portuguese says \"concreto\""},
    };
    std::vector<std::string> problems;
    for (const Wrong& w : wrong) {
        for (const auto& [key, value] : Table(w.language).items()) {
            // The type is tested first, as get_ref throws for a value that is not a string. Keys
            // are not searched: some English ones keep the old wording, such as "Angle Grinder".
            if (value.is_string() &&
                value.get_ref<const std::string&>().find(w.text) != std::string::npos)
                problems.push_back(std::string(w.language) + " " + Visible(value) + ": " + w.why);
        }
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(AllLanguageTextTest, AllFactsOfTheDayHaveTexts) {
    const json& english = Table("English");
    std::vector<std::string> missing;
    // English alone is enough here, since another test holds every language to the same keys. The
    // index in the message is the one EnglishTextsThatDifferFromTheirKeys uses.
    for (size_t i = 0; i < kFacts.size(); ++i) {
        if (!english.contains(kFacts[i])) {
            missing.push_back("fact " + std::to_string(i) + ": " + Visible(kFacts[i]));
        }
    }
    EXPECT_TRUE(missing.empty()) << Join(missing);
    EXPECT_TRUE(english.contains("Fact"));
}

// The popup offers exactly the languages the resource has a table for.
TEST_F(AllLanguageTextTest, OfferedLanguagesAreTheResourcesLanguages) {
    std::set<std::string> offered;
    for (const LanguageName& language : kOfferedLanguages)
        offered.insert(language.english);
    std::set<std::string> tables;
    for (const auto& [name, table] : resource_.items())
        if (table.is_object()) tables.insert(name);
    // Two comparisons tie three lists together: the popup's, the resource's and kLanguages above.
    // A new language has to be added to all three, and as sets are compared, their order is free.
    EXPECT_EQ(offered, tables);
    EXPECT_EQ(offered, std::set<std::string>(kLanguages.begin(), kLanguages.end()));
}

}  // namespace
