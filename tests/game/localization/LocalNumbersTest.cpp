// Numbers in running text: each language's grouping of digits, and filling them into a text.

#include <gtest/gtest.h>

#include "game/localization/LocalNumbers.h"

namespace {

TEST(LocalNumbers, EachLanguageGroupsDigitsItsOwnWay) {
    // U+00A0 prints like a plain space, so the expected texts are put together from this named
    // piece to show where a no-break space is demanded.
    const std::string nb = "\u00a0";
    struct Case {
        const char* language;
        int32_t value;
        std::string text;
    };
    // Spanish and Russian leave four digits together and group from five on, so 9600 stays but
    // 12250 splits after 12, while French already splits 9600. An unknown language gets the
    // English comma, and a minus sign stays outside the groups.
    const Case cases[] = {
        {"English", 11500, "11,500"},
        {"English", 950, "950"},
        {"English", 1234567, "1,234,567"},
        {"German", 11500, "11.500"},
        {"German", 9600, "9.600"},
        {"Portuguese", 12250, "12.250"},
        {"Italian", 7600, "7.600"},
        {"French", 9600, "9" + nb + "600"},
        {"French", 12250, "12" + nb + "250"},
        {"Spanish", 9600, "9600"},
        {"Spanish", 12250, "12" + nb + "250"},
        {"Russian", 9600, "9600"},
        {"Russian", 15300, "15" + nb + "300"},
        {"Klingon", 11500, "11,500"},
        {"English", -2800, "-2,800"},
        {"German", 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.value));
        EXPECT_EQ(LocalNumber(c.value, c.language), c.text);
    }
}

TEST(LocalNumbers, FillInReplacesEveryMarkAndLeavesTheRest) {
    // Both {disc} marks take the value in one call, while {top} stays for a later call with its
    // own name.
    EXPECT_EQ(FillIn("rated {disc}, runs {top}; {disc} again", "disc", "9,600"),
              "rated 9,600, runs {top}; 9,600 again");
    EXPECT_EQ(FillIn("no mark", "disc", "1"), "no mark");
    // A value holding its own mark is not filled in again.
    EXPECT_EQ(FillIn("{x}", "x", "{x}{x}"), "{x}{x}");
}

}  // namespace
