#pragma once
// Keeps a column of elements apart when some of them grow taller than built (a longer text, a
// larger text size): each item moves down by as much as the shown items above it grew, so a
// grown box pushes the ones below instead of running into them. As built nothing moves. The
// items may sit in different panels laid over each other (alternatives shown one at a time);
// an item counts as above another when its built middle is higher than the other's built top.
// Whoever grows the boxes calls Reset before and Arrange after.

#include <vector>

#include "engine/core/Attachment.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class SceneObject;
}

namespace eng::ui {

class VerticalStack final : public Attachment {
  public:
    std::vector<Ref<SceneObject>> items;
    // How close to its own bottom edge a pushed item may come, with the items below it, in its
    // units (room kept for what sits at the bottom); nothing is pushed further, so a crowded
    // column overlaps its texts before it loses a control.
    float floor = 0;

    // The items back at their built places (taken the first time) and sizes left as they are.
    void Reset();
    // Every item moved down by the growth of the shown items above it.
    void Arrange();

  private:
    struct Below {
        size_t index;
        float gap;  // built, from this one's bottom to its top, in the parent's units
    };
    struct Built {
        Ref<SceneObject> item;
        Vec2 position;  // anchored position as built
        float height;   // size delta's height as built
        std::vector<size_t> above;
        std::vector<Below> below;
    };
    void Capture();

    std::vector<Built> built;
    std::vector<float> pushed, room;  // kept, so arranging again allocates nothing
    bool captured = false;
};

}  // namespace eng::ui
