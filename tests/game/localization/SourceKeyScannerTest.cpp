/*
 * Runs the key scanner over small C++ snippets held in string literals and compares the keys it
 * returns, in order, with an expected list. A table of cases covers what counts as a key and how
 * literals are decoded, going through a helper that drops the line numbers; a second test calls
 * the scanner directly and checks those numbers. The snippets are only text to the scanner, so
 * they need not compile.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SourceKeyScanner.h"

namespace {

struct ScanCase {
    const char* what;
    const char* source;
    std::vector<std::string> keys;
};

// Keeps the scanner's order and any duplicates, so the comparison also fails on a key reported
// twice or out of turn. A snippet without keys gives an empty vector.
std::vector<std::string> Keys(const char* source) {
    std::vector<std::string> out;
    for (const keyscan::FoundKey& k : keyscan::ScanSource(source))
        out.push_back(k.key);
    return out;
}

TEST(SourceKeyScanner, FindsKeysAsTheCompilerReadsThem) {
    // Each snippet is decoded twice: the compiler turns the test's own literal into source text,
    // then the scanner reads that text. In the escapes row the outer literal is raw, so the
    // scanner itself meets the hexadecimal and octal escapes and has to turn both into A.
    const ScanCase cases[] = {
        {"split over lines",
         "text = Localization::LocalizedString(\"Try to ensure the RPM is low.\\n\"\n"
         "                                      \"Grinding Speed\");",
         {"Try to ensure the RPM is low.\nGrinding Speed"}},
        {"escapes", R"(LocalizedString("a\tb\\c\"d\x41\101\u2019\?");)", {"a\tb\\c\"dAA\u2019?"}},
        {"typographic quotes",
         "LocalizedString(\"we don’t say ‘Flex’\");",
         {"we don’t say ‘Flex’"}},
        {"raw literal",
         "LocalizedString(R\"x(a \"b\"\\n)x\"); LocalizedString(u8R\"(c)\");",
         {"a \"b\"\\n", "c"}},
        {"suffix", "LocalizedString(\"Fact\"s);", {"Fact"}},
        {"comments",
         "// LocalizedString(\"ghost\")\n/* Show(\"ghost\") */ LocalizedString(/* */\"a\"\n"
         "// between\n\"b\");",
         {"ab"}},
        {"inside another literal", R"s(Log("LocalizedString(\"inner\")");)s", {}},
        {"preprocessor",
         "#include \"game/ui/Fake.h\"\n#define X(a) \\\n Show(\"m\")\nShow(\"n\");",
         {"n"}},
        {"char literal", "char q = '\"'; LocalizedString(\"after quote\");", {"after quote"}},
        {"digit separator",
         "int rpm = 12'250; LocalizedString(\"after number\");",
         {"after number"}},
        {"dialog with callback",
         "dialog->Show(\"Caution\", \"Message\", [this](int id) { Log(\"no\"); x = \"no\"; });",
         {"Caution", "Message"}},
        {"list of keys",
         "box.ShowAllWarning(\"Warning!\", {\"First\", \"Second\"}, callback);",
         {"Warning!", "First", "Second"}},
        {"nested calls",
         "LocalizedString(Format(\"no\")); LocalizedString(std::string(\"yes\"));",
         {"yes"}},
        {"built at run time",
         "LocalizedString(\"prefix \" + name); LocalizedString(a + \"b\");",
         {}},
        {"either of two",
         "LocalizedString(won ? \"You won\" : \"You lost\");",
         {"You won", "You lost"}},
        {"label keys",
         "label->localizationKey = \"Play\"; LocalizedText t{.localizationKey = \"Quit\"};"
         " if (localizationKey == \"no\") {}",
         {"Play", "Quit"}},
        {"marked key", "const char* kTitle = LocalizationKey(\"Warning!\");", {"Warning!"}},
        {"key table",
         "constexpr LocalizationKeyTable<2> kTitles = {\"One\", \"Two\"};",
         {"One", "Two"}},
        {"catalogue item",
         "auto item = LoadoutItemInfo{.id = 0, .name = \"Apron\", .description = \"Desc\",\n"
         "    .selectedItemInfo = \"Sel\", .image = MakeSprite(\"apron\")};",
         {"Apron", "Desc", "Sel"}},
        {"catalogue list",
         "data->handGearInfos = {{LoadoutObjectType::HandGear, 0, \"Gloves\", \"D\", \"S\"}};"
         "std::array<LoadoutItemInfo, 1> items{{{.name = \"Cap\"}}};",
         {"Gloves", "D", "S", "Cap"}},
        {"not tables",
         "struct LoadoutItemInfo { std::string name = \"no\"; };\n"
         "for (const LoadoutItemInfo& info : list) { Log(\"no\"); label = \"no\"; }\n"
         "LoadoutItemList* Pick(LoadoutObjectType t) { return \"no\"; }\n"
         "using LoadoutItemList = std::vector<LoadoutItemInfo>; x = {\"no\"};",
         {}},
        {"other calls", "slider->SetValue(3.0f); settings.Set(\"PlayDate\", now); Log(\"x\");", {}},
    };
    // Expectations, not assertions, so one failing snippet does not keep the rest from being
    // tried.
    for (const ScanCase& c : cases)
        EXPECT_EQ(Keys(c.source), c.keys) << c.what;
}

TEST(SourceKeyScanner, ReportsTheLineOfTheKeysFirstPart) {
    const auto found = keyscan::ScanSource(
        "/* one\n two */\nint x = 1;\nShow(\"a\"\n     \"b\", R\"(c\nd)\", \"e\");");
    // Stops on a wrong count, since the checks below index the vector.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].line, 4);
    EXPECT_EQ(found[1].line, 5);
    EXPECT_EQ(found[2].line, 6);
}

}  // namespace
