#pragma once
// How much room a label's text takes with the font the renderer draws with: wrapped to the
// label's width, the widest line and the height of all lines, in the label's local units. The
// renderer provides it as a service; a run without one (headless) measures nothing, and
// layouts that grow with their text stay as built.

#include "engine/ui/Text.h"

namespace eng::ui {

struct TextRoom {
    bool measured = false;  // false without a font
    float widestLine = 0;
    float height = 0;
};

class TextMeasurer {
  public:
    virtual ~TextMeasurer() = default;
    virtual TextRoom Measure(Text& label) = 0;

    // The current engine's measurer, or null when none was provided.
    static TextMeasurer* Current();
};

}  // namespace eng::ui
