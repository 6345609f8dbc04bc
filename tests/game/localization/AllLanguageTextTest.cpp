// Checks the shipped localization resource: every offered language must carry a text for every
// English key, or a label in that language would show up empty.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/ui/RizurIvovideTip.h"

namespace {

using nlohmann::json;

// The language names are also the flag sprite names and the stored "Language" values.
constexpr std::array<const char*, 7> kLanguages = {"English",    "German",  "French", "Spanish",
                                                   "Portuguese", "Italian", "Russian"};

// The one key whose English text is not the key itself.
constexpr const char* kLoadoutHeaderKey = "loadoutHeader";
constexpr const char* kLoadoutHeaderEnglish = "Set the grinder speed";

// The start screen's facts, as the game holds them.
const auto& kFacts = RizurIvovideTip::FactTable();

std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += "\n  " + line;
    return out;
}

// Shows line breaks visibly so a failure message names the key unambiguously.
std::string Visible(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return "\"" + out + "\"";
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

class AllLanguageTextTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::ifstream file(std::string(GS_SOURCE_DIR) + "/assets/AllLanguageText.json",
                           std::ios::binary);
        loaded_ = file.good();
        std::ostringstream text;
        text << file.rdbuf();
        resource_ = json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    }

    void SetUp() override {
        ASSERT_TRUE(loaded_) << "assets/AllLanguageText.json could not be read";
        ASSERT_FALSE(resource_.is_discarded()) << "assets/AllLanguageText.json is not valid JSON";
        ASSERT_TRUE(resource_.is_object()) << "the top level must be an object of languages";
        for (const char* language : kLanguages) {
            ASSERT_TRUE(resource_.contains(language)) << "no table for " << language;
            ASSERT_TRUE(resource_[language].is_object()) << language << " is not an object";
        }
    }

    static const json& Table(const char* language) { return resource_[language]; }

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
            if (text.empty()) {
                problems.push_back(where + ": empty text");
            } else if (IsSpace(text.front()) || IsSpace(text.back())) {
                problems.push_back(where + ": leading or trailing white space");
            }
            // Labels render size and colour markup; a stray bracket would be read as a tag.
            if (text.find('<') != std::string::npos || text.find('>') != std::string::npos) {
                problems.push_back(where + ": contains markup brackets");
            }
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

TEST_F(AllLanguageTextTest, EnglishTextsAreTheirOwnKeys) {
    const json& english = Table("English");
    ASSERT_TRUE(english.contains(kLoadoutHeaderKey));
    EXPECT_EQ(english[kLoadoutHeaderKey], kLoadoutHeaderEnglish);

    std::vector<std::string> problems;
    for (const auto& [key, value] : english.items()) {
        if (key == kLoadoutHeaderKey) continue;
        if (!value.is_string() || value.get_ref<const std::string&>() != key) {
            problems.push_back(Visible(key) + " -> " + value.dump());
        }
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

// The warning dialog stacks its messages and the speed label puts its caption on a second line;
// a translation that drops or adds a line break changes that layout.
TEST_F(AllLanguageTextTest, TranslationsKeepTheLineBreaksOfTheirKeys) {
    std::vector<std::string> problems;
    for (const char* language : kLanguages) {
        for (const auto& [key, value] : Table(language).items()) {
            if (!value.is_string() || key == kLoadoutHeaderKey) continue;
            const std::string& text = value.get_ref<const std::string&>();
            const auto keyBreaks = std::count(key.begin(), key.end(), '\n');
            const auto textBreaks = std::count(text.begin(), text.end(), '\n');
            if (keyBreaks != textBreaks) {
                problems.push_back(std::string(language) + " " + Visible(key) + ": " +
                                   std::to_string(textBreaks) + " line breaks, key has " +
                                   std::to_string(keyBreaks));
            }
        }
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(AllLanguageTextTest, AllFactsOfTheDayHaveTexts) {
    const json& english = Table("English");
    std::vector<std::string> missing;
    for (size_t i = 0; i < kFacts.size(); ++i) {
        if (!english.contains(kFacts[i])) {
            missing.push_back("fact " + std::to_string(i) + ": " + Visible(kFacts[i]));
        }
    }
    EXPECT_TRUE(missing.empty()) << Join(missing);
    EXPECT_TRUE(english.contains("Fact"));
}

}  // namespace
