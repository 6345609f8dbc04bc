// Boxes that grow with their labels' text.

#include "game/ui/TextBoxGrowth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/VerticalStack.h"

namespace {

// Screen pixels per local unit of an element (its canvas scale and its own scale together).
float PixelsPerUnit(eng::ui::RectLayout& layout) {
    const eng::Vec2 o = layout.LocalToScreen({0, 0}), up = layout.LocalToScreen({0, 1});
    return std::hypot(up.x - o.x, up.y - o.y);
}

// The nearest box of a fixed height a label can grow: itself unless it stretches vertically in
// its parent, then its parent, and so on; null when only a root canvas is left.
eng::ui::RectLayout* FixedHeightBox(eng::SceneObject& label) {
    eng::ui::RectLayout* box = &eng::ui::RectLayout::Of(label);
    while (box && !box->RootCanvas()) {
        if (box->anchorMin.y == box->anchorMax.y) return box;
        box = box->ParentLayout();
    }
    return nullptr;
}

// How much taller a box may grow and stay inside its parent: it grows around its pivot, the
// part above the pivot upwards and the rest downwards. In the box's units.
float RoomInParent(eng::ui::RectLayout& box) {
    eng::ui::RectLayout* parent = box.ParentLayout();
    const float pixels = PixelsPerUnit(box);
    if (!parent || !(pixels > 1e-6f)) return 0;
    const eng::ui::Rect r = box.ScreenRect(), p = parent->ScreenRect();
    const float up = 1 - box.pivot.y, down = box.pivot.y;
    float room = std::numeric_limits<float>::max();
    if (up > 0) room = std::min(room, (p.y + p.height - (r.y + r.height)) / up);
    if (down > 0) room = std::min(room, (r.y - p.y) / down);
    return std::max(0.0f, room / pixels);
}

// The labels under `t` (shown ones only unless includeHidden), into `out`, which keeps its room
// from frame to frame.
void CollectLabels(eng::Transform& t, bool includeHidden, std::vector<eng::ui::Text*>& out) {
    if (!includeHidden && !t.sceneObject().IsShownInTree()) return;
    if (auto* label = t.sceneObject().Get<eng::ui::Text>()) out.push_back(label);
    for (int i = 0; i < t.ChildCount(); ++i)
        CollectLabels(*t.Child(i), includeHidden, out);
}

void Mix(uint64_t& h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
}

}  // namespace

uint64_t TextBoxGrowth::Signature() {
    uint64_t h = 1;
    const eng::Vec2 screen = eng::ui::Canvas::ScreenSize();
    Mix(h, static_cast<uint64_t>(screen.x) << 32 | static_cast<uint64_t>(screen.y));
    Mix(h, std::hash<float>{}(eng::ui::TextScale()));
    labels.clear();
    CollectLabels(transform(), false, labels);
    for (eng::ui::Text* label : labels) {
        Mix(h, reinterpret_cast<uintptr_t>(label));
        Mix(h, std::hash<std::string>{}(label->text));
        Mix(h, std::hash<float>{}(label->fontSize));
    }
    return h;
}

void TextBoxGrowth::Step() {
    if (!eng::ui::TextMeasurer::Current()) return;
    const uint64_t now = Signature();
    if (now == fitted) return;
    Fit();
    fitted = now;
}

void TextBoxGrowth::Restore() {
    for (const Grown& g : grown)
        if (eng::SceneObject* box = g.box.Get())
            eng::ui::RectLayout::Of(*box).sizeOffset = g.builtSize;
    grown.clear();
}

void TextBoxGrowth::Fit(bool includeHidden) {
    eng::ui::TextMeasurer* measurer = eng::ui::TextMeasurer::Current();
    if (!measurer) return;
    Restore();
    // Columns back as built, so each box's room is measured from its built place; once the
    // boxes have grown, the columns push what lies below them down.
    stacks.clear();
    for (eng::ui::VerticalStack* stack : sceneObject().FindBelow<eng::ui::VerticalStack>(true))
        stacks.push_back(stack);
    for (eng::ui::VerticalStack* stack : stacks)
        stack->Reset();
    // The height each box must gain: the most any of its labels lacks.
    std::vector<Grown> wanted;
    labels.clear();
    CollectLabels(transform(), includeHidden, labels);
    for (eng::ui::Text* label : labels) {
        eng::ui::RectLayout& layout = eng::ui::RectLayout::Of(label->sceneObject());
        const eng::ui::TextRoom room = measurer->Measure(*label);
        if (!room.measured) continue;
        const float lacking = room.height - layout.LocalRect().height;
        if (lacking <= 0.01f) continue;
        eng::ui::RectLayout* box = FixedHeightBox(label->sceneObject());
        if (!box) continue;
        const float boxPixels = PixelsPerUnit(*box);
        if (!(boxPixels > 1e-6f)) continue;
        const float extra = lacking * PixelsPerUnit(layout) / boxPixels;
        eng::SceneObject* object = &box->sceneObject();
        auto it = std::find_if(wanted.begin(), wanted.end(),
                               [&](const Grown& g) { return g.box.Get() == object; });
        if (it == wanted.end())
            wanted.push_back({object, box->sizeOffset, extra});
        else
            it->extra = std::max(it->extra, extra);
    }
    for (Grown& g : wanted) {
        eng::ui::RectLayout& box = eng::ui::RectLayout::Of(*g.box.Get());
        g.extra = std::min(g.extra, RoomInParent(box));
        if (g.extra <= 0) continue;
        box.sizeOffset.y += g.extra;
        grown.push_back(g);
    }
    for (eng::ui::VerticalStack* stack : stacks)
        stack->Arrange();
}
