// Every localization key the game uses must have a text in every offered language, or a label
// in that language would show up empty. The keys are gathered, not listed here, so keys added
// later are checked without touching this test:
//   - from the game's sources, by the marks game/localization/LocalizationKey.h describes;
//   - from the designer data: the catalogue texts of assets/Catalogue.json, and every
//     "localizationKey" member of the other JSON files in assets/.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SourceKeyScanner.h"
#include "game/ui/RizurIvovideTip.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The offered languages: the flag sprites and the tables of the resource.
constexpr std::array<const char*, 7> kLanguages = {"English",    "German",  "French", "Spanish",
                                                   "Portuguese", "Italian", "Russian"};
// Catalogue item members that hold texts shown to the player.
constexpr std::array<const char*, 3> kCatalogueTexts = {"name", "description", "selectedItemInfo"};

const fs::path kRoot = GS_SOURCE_DIR;

std::string ReadFile(const fs::path& path, bool& ok) {
    std::ifstream file(path, std::ios::binary);
    ok = file.good();
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Key -> where it is used ("game/ui/Foo.cpp:12", ...).
using KeyUses = std::map<std::string, std::set<std::string>>;

void AddSourceKeys(KeyUses& uses, std::vector<std::string>& problems) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(kRoot / "game")) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(entry);
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        bool ok = false;
        const std::string source = ReadFile(file, ok);
        const std::string name = fs::relative(file, kRoot).generic_string();
        if (!ok) {
            problems.push_back(name + ": unreadable");
            continue;
        }
        for (const keyscan::FoundKey& found : keyscan::ScanSource(source))
            uses[found.key].insert(name + ":" + std::to_string(found.line));
    }
}

void CollectMembers(const json& value, const std::set<std::string>& members,
                    std::vector<std::string>& out) {
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            if (members.count(key) && member.is_string())
                out.push_back(member.get<std::string>());
            else
                CollectMembers(member, members, out);
        }
    } else if (value.is_array()) {
        for (const json& element : value)
            CollectMembers(element, members, out);
    }
}

void AddDesignerKeys(KeyUses& uses, std::vector<std::string>& problems) {
    const fs::path assets = kRoot / "assets";
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json" &&
            entry.path().filename() != "AllLanguageText.json")
            files.push_back(entry);
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string name = fs::relative(file, kRoot).generic_string();
        bool ok = false;
        const json data = json::parse(ReadFile(file, ok), nullptr, /*allow_exceptions=*/false);
        if (!ok || data.is_discarded()) {
            problems.push_back(name + ": not readable JSON");
            continue;
        }
        std::set<std::string> members = {"localizationKey"};
        if (file.filename() == "Catalogue.json")
            members.insert(kCatalogueTexts.begin(), kCatalogueTexts.end());
        std::vector<std::string> keys;
        CollectMembers(data, members, keys);
        for (const std::string& key : keys)
            uses[key].insert(name);
    }
}

class KeyCoverage : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        AddSourceKeys(uses_, problems_);
        AddDesignerKeys(uses_, problems_);
        bool ok = false;
        resource_ = json::parse(ReadFile(kRoot / "assets" / "AllLanguageText.json", ok), nullptr,
                                /*allow_exceptions=*/false);
        if (!ok) resource_ = json();
    }

    static inline KeyUses uses_;
    static inline std::vector<std::string> problems_;
    static inline json resource_;
};

// The scan must read the real code right: the fact table (keys split over lines, typographic
// quotes) and the "Fact" lookup beside it.
TEST_F(KeyCoverage, FindsTheFactsOfTheDayInTheirSource) {
    const std::string source = "game/ui/RizurIvovideTip.cpp";
    auto usedIn = [&](const std::string& key) {
        auto it = uses_.find(key);
        if (it == uses_.end()) return false;
        for (const std::string& where : it->second)
            if (where.rfind(source + ":", 0) == 0) return true;
        return false;
    };
    EXPECT_TRUE(usedIn("Fact"));
    for (const char* fact : RizurIvovideTip::FactTable())
        EXPECT_TRUE(usedIn(fact)) << keyscan::Visible(fact);
}

TEST_F(KeyCoverage, EveryUsedKeyHasATextInEveryLanguage) {
    for (const std::string& problem : problems_)
        ADD_FAILURE() << problem;
    ASSERT_TRUE(resource_.is_object()) << "assets/AllLanguageText.json is not a JSON object";
    for (const char* language : kLanguages) {
        const json* table = resource_.contains(language) ? &resource_[language] : nullptr;
        std::string missing;
        for (const auto& [key, where] : uses_) {
            const bool has = table && table->is_object() && table->contains(key) &&
                             (*table)[key].is_string() && !(*table)[key].get<std::string>().empty();
            if (has) continue;
            missing += "\n  " + keyscan::Visible(key) + " (used in";
            for (const std::string& w : where)
                missing += " " + w;
            missing += ")";
        }
        EXPECT_TRUE(missing.empty()) << language << " has no text for:" << missing;
    }
}

}  // namespace
