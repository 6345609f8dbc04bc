#pragma once
// Rich-text markup of text labels, split into runs of one style.
//
// Tags: <b>, <i>, <size=N> (N > 0, at most kMaxMarkupSize), <color=NAME>, <color=#RRGGBB> and
// <color=#RRGGBBAA>, each closed by its own end tag (</b>, </i>, </size>, </color>); values may
// be in double quotes. An end tag closes the nearest open tag of its kind. An unknown or
// malformed tag, an end tag with nothing to close, and a tag that is never closed (also one
// left open inside a pair that closes) stay in the text as typed, so one broken tag does not
// spoil the rest.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng::ui {

constexpr float kMaxMarkupSize = 1000;

struct TextRun {
    std::string text;
    float size = 0;  // 0: the label's font size
    bool hasColor = false;
    Rgba color;
    bool bold = false;
    bool italic = false;

    bool SameStyle(const TextRun& o) const {
        return size == o.size && hasColor == o.hasColor && (!hasColor || color == o.color) &&
               bold == o.bold && italic == o.italic;
    }
    bool operator==(const TextRun&) const = default;
};

// Runs in text order; neighbours differ in style and none is empty.
std::vector<TextRun> ParseMarkup(std::string_view text);
// A colour name (red, teal, ...; any case) or #RRGGBB / #RRGGBBAA.
bool ParseColor(std::string_view value, Rgba& out);
// The runs' text joined (what a label shows without its styles).
std::string JoinRuns(const std::vector<TextRun>& runs);

}  // namespace eng::ui
