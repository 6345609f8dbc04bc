// A column whose grown boxes push the ones below.

#include "engine/ui/VerticalStack.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectLayout.h"

namespace eng::ui {

namespace {

float PixelsPerUnit(RectLayout& layout) {
    const Vec2 o = layout.LocalToScreen({0, 0}), up = layout.LocalToScreen({0, 1});
    return std::hypot(up.x - o.x, up.y - o.y);
}

}  // namespace

void VerticalStack::Capture() {
    captured = true;
    built.clear();
    std::vector<Rect> rects;
    for (const Ref<SceneObject>& ref : items) {
        SceneObject* item = ref.Get();
        if (!item) continue;
        RectLayout& layout = RectLayout::Of(*item);
        built.push_back({ref, layout.AnchoredPosition(), layout.sizeOffset.y, {}, {}});
        rects.push_back(layout.ScreenRect());
    }
    for (size_t b = 0; b < built.size(); ++b)
        for (size_t a = 0; a < built.size(); ++a)
            if (a != b && rects[a].Center().y > rects[b].y + rects[b].height) {
                built[b].above.push_back(a);
                // The built gap from a's bottom down to b's top, in a's parent's units.
                RectLayout* parent = RectLayout::Of(*built[a].item.Get()).ParentLayout();
                const float pixels = parent ? PixelsPerUnit(*parent) : 1;
                const float gap = rects[a].y - (rects[b].y + rects[b].height);
                built[a].below.push_back({b, pixels > 1e-6f ? gap / pixels : 0});
            }
}

void VerticalStack::Reset() {
    if (!captured) Capture();
    for (const Built& b : built)
        if (SceneObject* item = b.item.Get()) RectLayout::Of(*item).SetAnchoredPosition(b.position);
}

void VerticalStack::Arrange() {
    if (!captured) Capture();
    // How far each item is pushed, in screen pixels: the most any chain of shown items above it
    // grew (items side by side push once, items on top of each other add up).
    pushed.assign(built.size(), -1);
    auto push = [&](auto& self, size_t b) -> float {
        if (pushed[b] >= 0) return pushed[b];
        float most = 0;
        for (size_t a : built[b].above) {
            SceneObject* other = built[a].item.Get();
            if (!other || !other->IsShownInTree()) continue;
            RectLayout& o = RectLayout::Of(*other);
            const float grew = std::max(0.0f, o.sizeOffset.y - built[a].height) * PixelsPerUnit(o);
            most = std::max(most, self(self, a) + grew);
        }
        return pushed[b] = most;
    };
    // The room the shown items below each item take down to the floor, in screen pixels: a
    // crowded column stops there and lets its items overlap rather than push a control out of
    // reach or onto another.
    room.assign(built.size(), -1);
    auto under = [&](auto& self, size_t a) -> float {
        if (room[a] >= 0) return room[a];
        RectLayout* parent = RectLayout::Of(*built[a].item.Get()).ParentLayout();
        const float pixels = parent ? PixelsPerUnit(*parent) : 1;
        float most = 0;
        for (const Below& c : built[a].below) {
            SceneObject* other = built[c.index].item.Get();
            if (!other || !other->IsShownInTree()) continue;
            const float height = RectLayout::Of(*other).ScreenRect().height;
            most = std::max(most, c.gap * pixels + height + self(self, c.index));
        }
        return room[a] = most;
    };
    RectLayout& own = RectLayout::Of(sceneObject());
    const float floorAt = own.ScreenRect().y + floor * PixelsPerUnit(own);
    for (size_t b = 0; b < built.size(); ++b) {
        SceneObject* item = built[b].item.Get();
        if (!item) continue;
        RectLayout& layout = RectLayout::Of(*item);
        RectLayout* parent = layout.ParentLayout();
        const float pixels = parent ? PixelsPerUnit(*parent) : 1;
        if (!(pixels > 1e-6f)) continue;
        layout.SetAnchoredPosition(built[b].position);
        const float lowest = floorAt + under(under, b);
        const float down = std::max(0.0f, std::min(push(push, b), layout.ScreenRect().y - lowest));
        layout.SetAnchoredPosition({built[b].position.x, built[b].position.y - down / pixels});
    }
}

}  // namespace eng::ui
