/*
 * Resolves an element's rectangle from its parent's and keeps its Transform in step. Sizes are
 * computed on demand by recursing up through the parent layouts, until a root canvas or an element
 * without a parent layout ends the climb. Positions are stateful: appliedRef_ remembers the
 * reference point already included in the local position, and ApplyIn adds only the change since
 * then. Calls that read or write the anchored position therefore sync this element first, and
 * screen queries sync the ancestors too.
 */
#include "engine/ui/RectLayout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace eng::ui {

RectLayout& RectLayout::Of(SceneObject& object) {
    if (RectLayout* r = object.Get<RectLayout>()) return *r;
    return *object.Add<RectLayout>();
}

// Looks at the direct parent only; a parent object without a layout ends the chain even if one
// further up has it.
RectLayout* RectLayout::ParentLayout() const {
    Transform* p = transform().Parent();
    return p ? p->sceneObject().Get<RectLayout>() : nullptr;
}

Canvas* RectLayout::RootCanvas() const {
    if (ParentLayout()) return nullptr;
    // Before it is created a canvas has not registered yet.
    return canvas_ ? canvas_ : Get<Canvas>();
}

const Rect* RectLayout::ParentRect(Rect& out) const {
    RectLayout* parent = ParentLayout();
    if (!parent) return nullptr;
    out = parent->LocalRect();
    return &out;
}

Rect RectLayout::RectIn(const Rect* parent, bool rootCanvas) const {
    Vec2 size, piv = pivot;
    if (rootCanvas) {
        Canvas* c = canvas_ ? canvas_ : Get<Canvas>();
        size = c->CanvasSize();
        piv = {0.5f, 0.5f};
    } else {
        Vec2 ps = parent ? parent->Size() : Vec2{};
        // Anchors give a share of the parent and sizeOffset adds to it: a parent 800 wide with
        // anchors 0 and 1 and offset -20 gives 780. Without a parent the size is sizeOffset alone.
        size = {ps.x * (anchorMax.x - anchorMin.x) + sizeOffset.x,
                ps.y * (anchorMax.y - anchorMin.y) + sizeOffset.y};
    }
    return {-piv.x * size.x, -piv.y * size.y, size.x, size.y};
}

void RectLayout::ApplyIn(const Rect* parent, bool rootCanvas) {
    if (rootCanvas) {
        (canvas_ ? canvas_ : Get<Canvas>())->ApplyScreen();
        appliedRef_ = {};
        return;
    }
    Rect pr = parent ? *parent : Rect{};
    Vec2 aMin{pr.x + pr.width * anchorMin.x, pr.y + pr.height * anchorMin.y};
    Vec2 aMax{pr.x + pr.width * anchorMax.x, pr.y + pr.height * anchorMax.y};
    Vec2 ref{Lerp(aMin.x, aMax.x, pivot.x), Lerp(aMin.y, aMax.y, pivot.y)};
    // Shifting by the difference preserves moves made directly on the Transform. With both anchors
    // at 1 in a centred parent growing from 800 to 1000, the reference goes from 400 to 500, so a
    // local x of 380 becomes 480 and the anchored x stays -20.
    if (ref != appliedRef_) {
        Vec3& lp = transform().localPosition;
        lp.x += ref.x - appliedRef_.x;
        lp.y += ref.y - appliedRef_.y;
        appliedRef_ = ref;
    }
}

Vec2 RectLayout::Size() const {
    return LocalRect().Size();
}

Rect RectLayout::LocalRect() const {
    Rect pr;
    const Rect* p = ParentRect(pr);
    // RootCanvas is asked only when there is no parent layout, the one case where it can be
    // non-null.
    return RectIn(p, !p && RootCanvas());
}

void RectLayout::Sync() {
    Rect pr;
    const Rect* p = ParentRect(pr);
    ApplyIn(p, !p && RootCanvas());
}

void RectLayout::SyncUp() {
    // Each element's reference point depends only on sizes, so the order does not matter.
    for (RectLayout* r = this; r; r = r->ParentLayout())
        r->Sync();
}

Vec2 RectLayout::AnchoredPosition() {
    Sync();
    const Vec3& lp = transform().localPosition;
    return {lp.x - appliedRef_.x, lp.y - appliedRef_.y};
}

void RectLayout::SetAnchoredPosition(Vec2 position) {
    Sync();
    Vec3& lp = transform().localPosition;
    lp.x = appliedRef_.x + position.x;
    lp.y = appliedRef_.y + position.y;
}

Vec2 RectLayout::OffsetMin() {
    Vec2 a = AnchoredPosition();
    return {a.x - sizeOffset.x * pivot.x, a.y - sizeOffset.y * pivot.y};
}

Vec2 RectLayout::OffsetMax() {
    Vec2 a = AnchoredPosition();
    return {a.x + sizeOffset.x * (1 - pivot.x), a.y + sizeOffset.y * (1 - pivot.y)};
}

void RectLayout::SetOffsets(Vec2 offsetMin, Vec2 offsetMax) {
    sizeOffset = offsetMax - offsetMin;
    // Needs the new sizeOffset. Offsets 10 and -10 with pivot 0.5 give a size offset of -20 and an
    // anchored position of 0.
    SetAnchoredPosition(
        {offsetMin.x + sizeOffset.x * pivot.x, offsetMin.y + sizeOffset.y * pivot.y});
}

void RectLayout::Set(Vec2 aMin, Vec2 aMax, Vec2 piv, Vec2 anchorOffset, Vec2 size) {
    anchorMin = aMin;
    anchorMax = aMax;
    pivot = piv;
    sizeOffset = size;
    // Must come last: it syncs first, and the reference point depends on the anchors and pivot
    // just stored.
    SetAnchoredPosition(anchorOffset);
}

Rect RectLayout::ScreenRect() {
    SyncUp();
    Rect r = LocalRect();
    Mat4 m = transform().LocalToWorldMatrix();
    Vec2 lo{0, 0}, hi{0, 0};
    const Vec3 corners[4] = {{r.x, r.y, 0},
                             {r.x + r.width, r.y, 0},
                             {r.x, r.y + r.height, 0},
                             {r.x + r.width, r.y + r.height, 0}};
    for (int i = 0; i < 4; ++i) {
        Vec3 w = m.MultiplyAffine(corners[i]);
        // Seeds the bounds with the first corner; starting from zero would stretch the box to the
        // screen origin.
        if (i == 0) {
            lo = hi = {w.x, w.y};
            continue;
        }
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
    return Rect::MinMax(lo, hi);
}

Vec2 RectLayout::ScreenCenter() {
    SyncUp();
    return LocalToScreen(LocalRect().Center());
}

bool RectLayout::ContainsScreenPoint(Vec2 screen) {
    // In local space, so rotated and scaled elements are hit where they are drawn.
    Vec2 local;
    return ScreenToLocal(screen, local) && LocalRect().Contains(local);
}

bool RectLayout::ScreenToLocal(Vec2 screen, Vec2& local) {
    SyncUp();
    // Only the element's plane matters: invert the 2D part of the matrix, so a zero z scale
    // (flat elements are common in UI) does not make the whole matrix singular.
    Mat4 m = transform().LocalToWorldMatrix();
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(1, 0), d = m.at(1, 1);
    float det = a * d - b * c;
    // Written as a negated test so that a NaN determinant is refused as well. local is left
    // untouched on failure.
    if (!(std::fabs(det) > 1e-12f)) return false;
    float px = screen.x - m.at(0, 3), py = screen.y - m.at(1, 3);
    // Inverse of the 2x2 part applied after removing the translation: with scale 2 and offset 100,
    // screen x 140 maps to local 20.
    local = {(d * px - b * py) / det, (a * py - c * px) / det};
    return true;
}

Vec2 RectLayout::LocalToScreen(Vec2 local) {
    SyncUp();
    Vec3 w = transform().PointToWorld({local.x, local.y, 0});
    return {w.x, w.y};
}

}  // namespace eng::ui
