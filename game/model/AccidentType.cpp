// The accident kinds' names.

#include "game/model/AccidentType.h"

// The names are string literals, so the returned view stays valid for the whole run.
std::string_view AccidentTypeName(AccidentType type) {
    switch (type) {
        case AccidentType::NONE:
            return "NONE";
        case AccidentType::DISCBREAK:
            return "DISCBREAK";
        case AccidentType::HANDBREAK:
            return "HANDBREAK";
        case AccidentType::FACEBREAK:
            return "FACEBREAK";
        case AccidentType::BODYBREAK:
            return "BODYBREAK";
        case AccidentType::GRIPBREAK:
            return "GRIPBREAK";
    }
    return "?";
}

std::string AccidentListText(const std::vector<AccidentType>& list) {
    std::string out;
    AppendAccidentListText(out, list, list.size());
    return out;
}

// A count past the end of the list is cut to its size. For a list of GRIPBREAK and DISCBREAK, a
// count of 1 appends "[GRIPBREAK]" and 0 appends "[]"; text already in out stays.
void AppendAccidentListText(std::string& out, const std::vector<AccidentType>& list, size_t count) {
    out += "[";
    for (size_t i = 0; i < count && i < list.size(); ++i) {
        if (i > 0) out += ", ";
        out += AccidentTypeName(list[i]);
    }
    out += "]";
}
