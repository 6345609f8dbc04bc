// The catalogue's texts must state the ratings the rules judge by: a disc's texts name the speed
// printed on it, a grinder step's name the speed it runs at. Translations carry the same numbers
// (the resource test checks that), so one check here covers every language.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Every "<number> RPM" in an English text, with "," grouping thousands.
std::vector<int64_t> RpmFigures(const std::string& text) {
    std::vector<int64_t> figures;
    for (size_t at = text.find(" RPM"); at != std::string::npos; at = text.find(" RPM", at + 1)) {
        size_t start = at;
        while (start > 0 && (std::isdigit(static_cast<unsigned char>(text[start - 1])) ||
                             text[start - 1] == ','))
            --start;
        int64_t value = 0;
        bool any = false;
        for (size_t i = start; i < at; ++i) {
            if (text[i] == ',') continue;
            value = value * 10 + (text[i] - '0');
            any = true;
        }
        if (any) figures.push_back(value);
    }
    return figures;
}

json Catalogue() {
    std::ifstream file(std::string(GS_SOURCE_DIR) + "/assets/Catalogue.json", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
}

TEST(CatalogueText, ReadsRpmFigures) {
    EXPECT_EQ(RpmFigures("Speed 5: 11,500 RPM"), (std::vector<int64_t>{11500}));
    EXPECT_EQ(RpmFigures("7,600 RPM, not 9600 RPM"), (std::vector<int64_t>{7600, 9600}));
    EXPECT_TRUE(RpmFigures("at low RPM").empty());
}

TEST(CatalogueText, EveryRatedItemNamesItsOwnRpm) {
    const json catalogue = Catalogue();
    ASSERT_TRUE(catalogue.is_object()) << "assets/Catalogue.json is not a JSON object";
    for (const char* list : {"grinderDiscInfos", "grinderInfos"}) {
        ASSERT_TRUE(catalogue.contains(list) && catalogue[list].is_array()) << list;
        ASSERT_FALSE(catalogue[list].empty()) << list;
        for (const json& item : catalogue[list]) {
            ASSERT_TRUE(item.contains("rpm") && item["rpm"].is_number_integer()) << item.dump();
            const int64_t rpm = item["rpm"].get<int64_t>();
            SCOPED_TRACE(std::string(list) + " id " + item.value("id", json()).dump());
            ASSERT_TRUE(item.contains("name") && item["name"].is_string());
            EXPECT_EQ(RpmFigures(item["name"].get<std::string>()), std::vector<int64_t>{rpm});
            for (const char* member : {"description", "selectedItemInfo"}) {
                if (!item.contains(member)) continue;
                for (int64_t figure : RpmFigures(item[member].get<std::string>()))
                    EXPECT_EQ(figure, rpm) << member;
            }
        }
    }
}

}  // namespace
