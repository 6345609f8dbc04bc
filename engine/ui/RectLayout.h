#pragma once
// Rectangle layout of a UI element: anchors in the parent's rectangle, a pivot, an anchored
// position and a size delta, resolved for the current screen.
//
// The object's Transform stays the one source of the element's pose: the pivot sits at the
// Transform's local position, so the world position (screen pixels under a screen-space
// canvas), local scale and rotation move the rectangle like any other object. The anchored
// position is the local position measured from the anchor reference point (the anchors blended
// by the pivot). When that point moves (screen resized, anchors, pivot or parent size changed,
// new parent) the layout shifts the local position by the same amount, so the anchored position
// is kept. Before an element's first layout its local x and y are taken as its anchored
// position.

#include <vector>

#include "engine/core/Attachment.h"
#include "engine/core/Math.h"

namespace eng {
class SceneObject;
}

namespace eng::ui {

class Canvas;
class Visual;

// An axis-aligned rectangle: min corner and size.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Vec2 Min() const { return {x, y}; }
    constexpr Vec2 Max() const { return {x + width, y + height}; }
    constexpr Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    constexpr Vec2 Size() const { return {width, height}; }
    // Edges count as inside; an empty or inverted rectangle contains nothing.
    constexpr bool Contains(Vec2 p) const {
        return width >= 0 && height >= 0 && p.x >= x && p.x <= x + width && p.y >= y &&
               p.y <= y + height;
    }
    static constexpr Rect MinMax(Vec2 min, Vec2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }
    constexpr bool operator==(const Rect&) const = default;
};

class RectLayout final : public Attachment {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeOffset{100, 100};

    RectLayout() = default;

    // The object's layout, added when it has none.
    static RectLayout& Of(SceneObject& object);

    Vec2 AnchoredPosition();
    void SetAnchoredPosition(Vec2 position);
    // Distances of the lower-left and upper-right corners from their anchors; handy for
    // stretched elements (anchors apart).
    Vec2 OffsetMin();
    Vec2 OffsetMax();
    void SetOffsets(Vec2 offsetMin, Vec2 offsetMax);
    // Everything at once, the way a scene builder sets an element up.
    void Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchorOffset, Vec2 sizeOffset);

    // Size in the element's own units and the rectangle around the pivot in local space.
    Vec2 Size() const;
    Rect LocalRect() const;

    // Screen-space queries (pixels, origin bottom-left); they bring the layout of the element
    // and its ancestors up to date first.
    Rect ScreenRect();  // bounding box of the four corners
    Vec2 ScreenCenter();
    bool ContainsScreenPoint(Vec2 screen);
    // False when the element is squashed flat (a zero scale), so no point maps into it.
    bool ScreenToLocal(Vec2 screen, Vec2& local);
    Vec2 LocalToScreen(Vec2 local);

    // Applies the layout to this element's Transform / to it and every ancestor.
    void Sync();
    void SyncUp();

    RectLayout* ParentLayout() const;
    // The canvas on this object when it takes the whole screen (its parent has no layout).
    Canvas* RootCanvas() const;

  private:
    friend class UiSystem;
    friend class Visual;
    friend class Canvas;

    // The layout given the parent's local rectangle (null: no parent layout); the frame pass
    // walks down the tree with these, so it looks nothing up on the way.
    Rect RectIn(const Rect* parent, bool rootCanvas) const;
    void ApplyIn(const Rect* parent, bool rootCanvas);
    // The parent's local rectangle into `out`; null when there is no parent layout.
    const Rect* ParentRect(Rect& out) const;

    // The UI parts of this object, registered when they are created (no searching per frame).
    std::vector<Visual*> graphics_;
    Canvas* canvas_ = nullptr;

    Vec2 appliedRef_{0, 0};  // reference point the local position was last measured from
};

}  // namespace eng::ui
