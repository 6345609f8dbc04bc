#pragma once
// The accident kinds the rules name, and their text for log lines and the training record.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class AccidentType : int32_t {
    NONE = 0,
    DISCBREAK = 1,
    HANDBREAK = 2,
    FACEBREAK = 3,
    BODYBREAK = 4,
    GRIPBREAK = 5,
};

// "DISCBREAK" and so on; a value outside the list gives "?".
std::string_view AccidentTypeName(AccidentType type);
// "[GRIPBREAK, DISCBREAK]", for log lines.
std::string AccidentListText(const std::vector<AccidentType>& list);
// The same text for the first `count` kinds of `list`, added to the end of `out`.
void AppendAccidentListText(std::string& out, const std::vector<AccidentType>& list, size_t count);
