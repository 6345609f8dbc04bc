// Outside values as log lines show them: short, one line, whole UTF-8 sequences.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"

namespace {

TEST(LogValue, CutsAt64BytesAndReplacesControlCharacters) {
    struct Case {
        std::string value, shown;
    };
    const Case cases[] = {
        {"German", "German"},
        {"", ""},
        {std::string("a\0b", 3), "a?b"},
        {"\x1b[2J\x07\r\n\t\x7f", "?[2J?????"},
        {std::string(64, 'x'), std::string(64, 'x')},
        {std::string(300000, 'x'), std::string(64, 'x') + "..."},
        // A two-byte letter across the 64th byte is left out whole.
        {std::string(63, 'x') + "\xc3\xa9" + "yz", std::string(63, 'x') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.substr(0, 16));
        EXPECT_EQ(eng::LogValue(c.value), c.shown);
    }
}

}  // namespace
