#pragma once
// Lets the boxes of the labels under its object grow with their text, so a larger text size
// (or a long translation) wraps onto more lines instead of being cut off. A label that needs
// more height than its box grows the nearest box of a fixed height: the label itself, or the
// panel or dialog frame it is stretched in, whose other contents follow their anchors. A box
// grows around its pivot only as far as it stays inside its parent, and goes back to its built
// size when its text needs less again.
//
// Columns under its object (eng::ui::VerticalStack) are arranged after each fit, so a grown
// box pushes the boxes below it down instead of running into them.
//
// It measures through the renderer's TextMeasurer and does nothing without one (headless).
// Each frame it compares what its labels show (texts, sizes, the text scale, the screen) with
// what it last fitted and fits again only on a change.

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace eng::ui {
class VerticalStack;
}

class TextBoxGrowth : public eng::Behaviour {
  public:
    // Fits the boxes now, for what the shown labels show at this moment (or the hidden ones
    // too, as if everything were shown: tests of every screen at once).
    void Fit(bool includeHidden = false);
    // Boxes grown beyond their built size by the last fit.
    size_t GrownBoxes() const { return grown.size(); }

  protected:
    void Step() override;

  private:
    struct Grown {
        eng::Ref<eng::SceneObject> box;
        eng::Vec2 builtSize;  // its size delta as built
        float extra = 0;      // height added, in the box's units
    };
    uint64_t Signature();
    void Restore();

    std::vector<Grown> grown;
    uint64_t fitted = 0;
    std::vector<eng::ui::VerticalStack*> stacks;
    std::vector<eng::ui::Text*>
        labels;  // reused by every look, so a steady frame allocates nothing
};
