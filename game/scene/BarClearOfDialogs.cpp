// The selected-items bar stepping aside for the dialog it is drawn over (see the header).

#include "game/scene/BarClearOfDialogs.h"

#include <algorithm>
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"

namespace {
using eng::Vec2;
using eng::ui::RectLayout;
}  // namespace

BarClearOfDialogs::Saved BarClearOfDialogs::Save(eng::SceneObject& object) {
    RectLayout& l = RectLayout::Of(object);
    return {&object, l.anchorMin, l.anchorMax, l.pivot, l.AnchoredPosition(), l.sizeOffset};
}

void BarClearOfDialogs::RestoreAll() {
    for (const Saved& s : saved)
        if (eng::SceneObject* o = s.object.Get())
            RectLayout::Of(*o).Set(s.anchorMin, s.anchorMax, s.pivot, s.position, s.size);
    saved.clear();
    if (mode != Mode::Row) transform().localScale = builtScale;
    mode = Mode::Row;
}

void BarClearOfDialogs::OnDisabled() {
    RestoreAll();
}

void BarClearOfDialogs::Column() {
    // Every slot one under the other, in the bar's order, from the top right corner down.
    eng::Transform& bar = transform();
    float slot = 100, gap = 8;
    std::vector<eng::SceneObject*> slots;
    for (eng::Transform* c : bar.Children())
        if (c->sceneObject().name.rfind("Slot", 0) == 0) slots.push_back(&c->sceneObject());
    if (!slots.empty()) slot = RectLayout::Of(*slots.front()).sizeOffset.x;
    if (slots.size() > 1) {
        const float a = RectLayout::Of(*slots[0]).AnchoredPosition().x;
        const float b = RectLayout::Of(*slots[1]).AnchoredPosition().x;
        gap = std::max(0.0f, b - a - slot);
    }
    saved.push_back(Save(sceneObject()));
    RectLayout& l = RectLayout::Of(sceneObject());
    const float n = static_cast<float>(slots.size());
    l.Set({1, 1}, {1, 1}, {1, 1}, {-30, -margin},
          {slot + 20, n * slot + std::max(0.0f, n - 1) * gap + 20});
    for (size_t i = 0; i < slots.size(); ++i) {
        saved.push_back(Save(*slots[i]));
        RectLayout::Of(*slots[i]).Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                                      {0, -10 - static_cast<float>(i) * (slot + gap)},
                                      {slot, slot});
    }
}

void BarClearOfDialogs::Strip(eng::SceneObject& frame) {
    if (saved.empty()) {
        // The frame sits on the banner strip, growing upwards; the bar at the very top.
        saved.push_back(Save(frame));
        RectLayout& f = RectLayout::Of(frame);
        f.Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, f.sizeOffset);
        saved.push_back(Save(sceneObject()));
        RectLayout& l = RectLayout::Of(sceneObject());
        l.Set({1, 1}, {1, 1}, {1, 1}, {-30, -margin * 0.5f}, l.sizeOffset);
    }
    // Shrunk to the room between the screen's top and the frame's.
    RectLayout& l = RectLayout::Of(sceneObject());
    RectLayout* parent = l.ParentLayout();
    if (!parent) return;
    const eng::ui::Rect area = parent->ScreenRect(), top = RectLayout::Of(frame).ScreenRect();
    const eng::ui::Rect r = l.ScreenRect();
    const float now = builtScale.y != 0 ? transform().localScale.y / builtScale.y : 1;
    if (!(r.height > 0) || !(now > 0)) return;
    const float full = r.height / now;  // the bar's height at its built scale
    const float unit = full / std::max(1.0f, l.sizeOffset.y);
    const float room = area.y + area.height - (top.y + top.height) - margin * unit;
    const float f = std::clamp(room / full, minimumScale, 1.0f);
    transform().localScale = {builtScale.x * f, builtScale.y * f, builtScale.z};
}

void BarClearOfDialogs::Step() {
    eng::SceneObject* shown = nullptr;
    for (const auto& f : frames)
        if (eng::SceneObject* o = f.Get(); o && o->IsShownInTree()) {
            shown = o;
            break;
        }
    const Vec2 screen = eng::ui::Canvas::ScreenSize();
    Mode want = Mode::Row;
    if (shown && sceneObject().IsShownInTree() && screen.y > 0)
        want = screen.x / screen.y >= wideAspect ? Mode::Column : Mode::Strip;
    if (want != mode) {
        RestoreAll();
        // The scale as the bar's other behaviours left it (narrow screens shrink it).
        builtScale = transform().localScale;
        if (want == Mode::Column) Column();
        mode = want;
    }
    if (mode == Mode::Strip && shown) Strip(*shown);
}
