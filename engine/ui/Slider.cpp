/*
 * Keeps a number within a range and mirrors it in the anchors of the fill and handle. Value
 * changes pass through Set, which constrains, compares, stores, updates the anchors and only then
 * raises the event, so listeners see a consistent slider. Pointer input is converted to the
 * track's local space, then to a fraction of its length, then to a value; grabOffset_ carries the
 * grip on the handle from press to drag.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace eng::ui {

namespace {
float& Comp(Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Comp(const Vec2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
}  // namespace

void Slider::OnCreated() {
    Control::OnCreated();
    UpdateVisuals();
}

int Slider::Axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft
               ? 0
               : 1;
}

bool Slider::Reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::Constrain(float v) const {
    // The ends may be given in reverse order, but std::clamp requires low before high.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    if (std::isnan(v)) {
        GS_LOG_HERE("'" + sceneObject().name + "' got NaN, value kept");
        return;
    }
    float next = Constrain(v);
    // Compares after constraining, so dragging past an end or within one whole step raises
    // nothing.
    if (next == value_) return;
    value_ = next;
    UpdateVisuals();
    if (notify) OnValueChanged.Raise(value_);
}

void Slider::SetRange(float min, float max) {
    if (std::isnan(min) || std::isnan(max)) {
        GS_LOG_HERE("'" + sceneObject().name + "' got NaN, range kept");
        return;
    }
    // Rounding the ends too keeps a rounded value inside the range.
    min_ = whole_ ? std::round(min) : min;
    max_ = whole_ ? std::round(max) : max;
    float before = value_;
    Set(value_, true);
    if (before == value_) UpdateVisuals();  // the value stayed but its place may have moved
}

void Slider::SetMinValue(float v) {
    SetRange(v, max_);
}
void Slider::SetMaxValue(float v) {
    SetRange(min_, v);
}

void Slider::SetWholeNumbers(bool whole) {
    if (whole == whole_) return;
    whole_ = whole;
    SetRange(min_, max_);
}

float Slider::NormalizedValue() const {
    if (max_ == min_) return 0;
    // Works for a reversed range as well: from 10 to 0, value 4 gives 0.6.
    return Clamp01((value_ - min_) / (max_ - min_));
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) return Set(t, true);  // logs
    Set(Lerp(min_, max_, Clamp01(t)), true);
}

RectLayout& Slider::Track() {
    if (RectLayout* h = handleRect.Get())
        if (RectLayout* p = h->ParentLayout()) return *p;
    if (RectLayout* f = fillRect.Get())
        if (RectLayout* p = f->ParentLayout()) return *p;
    return Layout();
}

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    int axis = Axis();
    if (RectLayout* f = fillRect.Get()) {
        // Only the sliding axis is written, leaving the other axis's anchors as set up. At t 0.25
        // a reversed fill spans 0.75 to 1, with the handle at 0.75.
        Comp(f->anchorMin, axis) = Reversed() ? 1 - t : 0;
        Comp(f->anchorMax, axis) = Reversed() ? 1 : t;
    }
    if (RectLayout* h = handleRect.Get()) {
        float at = Reversed() ? 1 - t : t;
        Comp(h->anchorMin, axis) = at;
        Comp(h->anchorMax, axis) = at;
    }
}

Vec2 Slider::ScreenPointForValue(float v) {
    RectLayout& track = Track();
    Rect r = track.LocalRect();
    float t = max_ == min_ ? 0 : Clamp01((Constrain(v) - min_) / (max_ - min_));
    if (Reversed()) t = 1 - t;
    Vec2 local = r.Center();
    int axis = Axis();
    Comp(local, axis) = Comp(r.Min(), axis) + Comp(r.Size(), axis) * t;
    return track.LocalToScreen(local);
}

float Slider::ValueAtScreenPoint(Vec2 screen) {
    RectLayout& track = Track();
    Vec2 local;
    // A flattened or zero-length track cannot be measured, so the current value is returned and
    // nothing changes.
    if (!track.ScreenToLocal(screen, local)) return value_;
    Rect r = track.LocalRect();
    int axis = Axis();
    float len = Comp(r.Size(), axis);
    if (!(std::fabs(len) > 1e-6f)) return value_;
    // With track minimum -100, length 200 and no grab offset, local 50 gives 0.75; over a range of
    // 0 to 10 that is 7.5, or 2.5 when reversed.
    float t = Clamp01((Comp(local, axis) - grabOffset_ - Comp(r.Min(), axis)) / len);
    if (Reversed()) t = 1 - t;
    return Constrain(Lerp(min_, max_, t));
}

void Slider::OnPress(const PointerEvent& e) {
    // Must be settled before SetValue below, because ValueAtScreenPoint subtracts it. Zero puts
    // the handle's centre under the pointer.
    grabOffset_ = 0;
    RectLayout* h = handleRect.Get();
    Vec2 local;
    if (h && h->sceneObject().IsShownInTree() && h->ContainsScreenPoint(e.position) &&
        Track().ScreenToLocal(e.position, local)) {
        // Grab the handle where it was pressed.
        Vec2 handleLocal;
        // Both points are in track space: a press at 53 on a handle centred at 50 stores 3, so the
        // value is still read at 50.
        if (Track().ScreenToLocal(h->ScreenCenter(), handleLocal))
            grabOffset_ = Comp(local, Axis()) - Comp(handleLocal, Axis());
    }
    SetValue(ValueAtScreenPoint(e.position));
}

void Slider::OnDrag(const PointerEvent& e) {
    SetValue(ValueAtScreenPoint(e.position));
}

}  // namespace eng::ui
