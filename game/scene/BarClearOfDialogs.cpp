// The selected-items bar stepping aside for the dialog it is drawn over (see the header).

#include "game/scene/BarClearOfDialogs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Canvas.h"
#include "game/scene/NarrowScreenScale.h"

namespace {
using eng::Vec2;
using eng::ui::Rect;
using eng::ui::RectLayout;

// Rectangles must share more than one pixel on both axes, so touching edges do not count: spans 0
// to 100 and 99 to 200 share 1 and are clear. Spans that lie apart give a negative difference.
bool Overlap(const Rect& a, const Rect& b) {
    return std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x) > 1 &&
           std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y) > 1;
}
}  // namespace

// Records the layout but not the scale, which BuiltScale supplies. Call it before changing the
// object, or the changed layout is what gets restored.
BarClearOfDialogs::Saved BarClearOfDialogs::Save(eng::SceneObject& object) {
    RectLayout& l = RectLayout::Of(object);
    return {&object, l.anchorMin, l.anchorMax, l.pivot, l.AnchoredPosition(), l.sizeOffset};
}

void BarClearOfDialogs::RestoreAll() {
    for (auto s = saved.rbegin(); s != saved.rend(); ++s)
        if (eng::SceneObject* o = s->object.Get())
            RectLayout::Of(*o).Set(s->anchorMin, s->anchorMax, s->pivot, s->position, s->size);
    saved.clear();
    // The scale must be put back before the mode changes: in Row mode BuiltScale may return the
    // current scale, which here is still the shrunk one.
    if (mode != Mode::Row) transform().localScale = BuiltScale();
    mode = Mode::Row;
}

// Without a NarrowScreenScale, the transform holds the built scale only in Row mode; in the other
// modes the copy Step took is used.
eng::Vec3 BarClearOfDialogs::BuiltScale() {
    // Narrow screens shrink the bar: that scale, fresh for the current screen.
    if (auto* narrow = sceneObject().Get<NarrowScreenScale>())
        return {narrow->Applied(), narrow->Applied(), 1};
    return mode == Mode::Row ? transform().localScale : builtScale;
}

void BarClearOfDialogs::OnDisabled() {
    RestoreAll();
}

// Measures one unit of the parent's space on screen, so the bar's own shrinking does not affect
// it. Zero means there is no parent layout.
float BarClearOfDialogs::PixelsPerUnit() {
    RectLayout* parent = RectLayout::Of(sceneObject()).ParentLayout();
    if (!parent) return 0;
    const Vec2 o = parent->LocalToScreen({0, 0}), x = parent->LocalToScreen({1, 0});
    return std::hypot(x.x - o.x, x.y - o.y);
}

float BarClearOfDialogs::BannerTop() {
    const Vec2 screen = eng::ui::Canvas::ScreenSize();
    return eng::AdNetwork::Current().BannerHeight(eng::AdSize::Banner, static_cast<int>(screen.x),
                                                  static_cast<int>(screen.y));
}

// Lays the column out first and then tests it, so on false the bar and slots have already moved
// and the caller must call RestoreAll. Step sets `builtScale` beforehand.
bool BarClearOfDialogs::Column(eng::SceneObject& frame) {
    // Every slot one under the other, in the bar's order, from where the row's top was down.
    eng::Transform& bar = transform();
    float slot = 100, gap = 8;
    std::vector<eng::SceneObject*> slots;
    for (eng::Transform* c : bar.Children())
        if (c->sceneObject().name.rfind("Slot", 0) == 0) slots.push_back(&c->sceneObject());
    if (!slots.empty()) slot = RectLayout::Of(*slots.front()).sizeOffset.x;
    if (slots.size() > 1) {
        const float a = RectLayout::Of(*slots[0]).AnchoredPosition().x;
        const float b = RectLayout::Of(*slots[1]).AnchoredPosition().x;
        // The slots' spacing is read from the row: 100 wide at x 0 and 108 leaves a gap of 8.
        gap = std::max(0.0f, b - a - slot);
    }
    saved.push_back(Save(sceneObject()));
    RectLayout& l = RectLayout::Of(sceneObject());
    const float n = static_cast<float>(slots.size());
    const float top = std::min(-margin, l.AnchoredPosition().y + l.sizeOffset.y * (l.pivot.y - 1));
    // Ten units of padding on each side: seven slots of 100 with gaps of 8 need 700 + 48 + 20 =
    // 768. The max keeps a bar without slots from subtracting a gap.
    l.Set({1, 1}, {1, 1}, {1, 1}, {l.AnchoredPosition().x, top},
          {slot + 20, n * slot + std::max(0.0f, n - 1) * gap + 20});
    for (size_t i = 0; i < slots.size(); ++i) {
        saved.push_back(Save(*slots[i]));
        RectLayout::Of(*slots[i]).Set({0.5f, 1}, {0.5f, 1}, {0.5f, 1},
                                      {0, -10 - static_cast<float>(i) * (slot + gap)},
                                      {slot, slot});
    }
    // Shrunk, about its top, when it would reach into the banner strip.
    const Rect r = l.ScreenRect();
    const float floor = BannerTop() + margin * PixelsPerUnit();
    if (r.height > 0 && r.y < floor) {
        // The pivot is at the top, so only the bottom edge rises. With the bottom at 0, height 800
        // and a floor of 200, the factor is 600 / 800 = 0.75; `minimumScale` takes precedence over
        // clearing the floor.
        const float f = std::max(minimumScale, (r.y + r.height - floor) / r.height);
        transform().localScale = {builtScale.x * f, builtScale.y * f, builtScale.z};
    }
    return !Overlap(l.ScreenRect(), RectLayout::Of(frame).ScreenRect());
}

void BarClearOfDialogs::Strip(eng::SceneObject& frame) {
    // The frame sits on the banner strip, growing upwards; the bar along the top, its right
    // end left of the controls it must leave free.
    saved.push_back(Save(frame));
    RectLayout& f = RectLayout::Of(frame);
    // The frame moves before FitStrip runs, because the bar's room is measured from the frame's
    // new top.
    f.Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 0}, f.sizeOffset);
    saved.push_back(Save(sceneObject()));
    FitStrip(frame);
}

// Repeated on each Step in Strip mode to follow a frame that changes size. It works from
// `builtScale` and the unscaled size, so repeated calls do not compound the shrinking.
void BarClearOfDialogs::FitStrip(eng::SceneObject& frame) {
    RectLayout& l = RectLayout::Of(sceneObject());
    RectLayout* parent = l.ParentLayout();
    const float unit = PixelsPerUnit();
    if (!parent || !(unit > 0)) return;
    const Rect area = parent->ScreenRect();
    float right = area.x + area.width - 30 * unit;
    for (const auto& a : avoid)
        if (eng::SceneObject* o = a.Get(); o && o->IsShownInTree())
            right = std::min(right, RectLayout::Of(*o).ScreenRect().x - margin * unit);
    // Pixels become canvas units left of the parent's right edge: an edge at 1000, `right` at 880
    // and 2 pixels per unit give -60.
    l.Set({1, 1}, {1, 1}, {1, 1}, {(right - (area.x + area.width)) / unit, -margin * 0.25f},
          l.sizeOffset);
    // As large as the room between the screen's top and the frame's allows.
    const Rect top = RectLayout::Of(frame).ScreenRect();
    const float full = l.sizeOffset.y * unit * builtScale.y;
    if (!(full > 0)) return;
    const float room = area.y + area.height - (top.y + top.height) - margin * unit;
    // Room 60 for a full height of 120 gives 0.5; room 30 would give 0.25 and is held at
    // `minimumScale`; ample room never enlarges the bar.
    const float s = std::clamp(room / full, minimumScale, 1.0f);
    transform().localScale = {builtScale.x * s, builtScale.y * s, builtScale.z};
}

void BarClearOfDialogs::Step() {
    eng::SceneObject* shown = nullptr;
    for (const auto& f : frames)
        if (eng::SceneObject* o = f.Get(); o && o->IsShownInTree()) {
            shown = o;
            break;
        }
    const Vec2 screen = eng::ui::Canvas::ScreenSize();
    // After a screen change the mode is Row again, so the code below chooses between column and
    // strip afresh in this same Step.
    if (!shown || !sceneObject().IsShownInTree() || screen != screenSeen) {
        RestoreAll();
        screenSeen = screen;
    }
    if (!shown || !sceneObject().IsShownInTree()) return;
    if (mode == Mode::Row) {
        // Taken while still in Row mode, before Column or Strip changes the scale.
        builtScale = BuiltScale();
        if (Column(*shown)) {
            mode = Mode::Column;
        } else {
            // Column's moves are undone first, or Strip would save the column layout as the one to
            // return to.
            RestoreAll();
            Strip(*shown);
            mode = Mode::Strip;
        }
    } else if (mode == Mode::Column && Overlap(RectLayout::Of(sceneObject()).ScreenRect(),
                                               RectLayout::Of(*shown).ScreenRect())) {
        // The frame grew into the column.
        RestoreAll();
        builtScale = BuiltScale();
        Strip(*shown);
        // Set last, since RestoreAll resets the mode to Row. From Strip there is no way back to
        // Column until the frame hides or the screen changes.
        mode = Mode::Strip;
    } else if (mode == Mode::Strip) {
        FitStrip(*shown);
    }
}
