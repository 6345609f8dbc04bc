/*
 * Tracks an engine's enabled canvases and fits root canvases to the screen. ScaleFactor works from
 * ScreenSize, and CanvasSize and ApplyScreen use both, so a root's size times its scale gives the
 * screen again. A canvas is listed from OnEnabled to OnDisabled; the destructor removes it too, so
 * no dangling pointer stays listed.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

namespace {
bool Usable(float v) {
    return std::isfinite(v) && v > 0;
}
}  // namespace

Canvas::~Canvas() {
    LiveList<Canvas>::Remove(this);
}

const std::vector<Canvas*>& Canvas::Live(const Engine& engine) {
    return LiveList<Canvas>::All(engine.context());
}

void Canvas::OnCreated() {
    RectLayout& r = RectLayout::Of(sceneObject());
    // The first canvas to claim the layout keeps it; OnDestroyed gives up only its own claim.
    if (!r.canvas_) r.canvas_ = this;
}

void Canvas::OnDestroyed() {
    if (auto* r = Get<RectLayout>(); r && r->canvas_ == this) r->canvas_ = nullptr;
}

void Canvas::OnEnabled() {
    LiveList<Canvas>::Add(this);
}

void Canvas::OnDisabled() {
    LiveList<Canvas>::Remove(this);
}

RectLayout& Canvas::Layout() {
    return RectLayout::Of(sceneObject());
}

bool Canvas::IsRootCanvas() const {
    Transform* p = transform().Parent();
    return !p || !p->sceneObject().Get<RectLayout>();
}

Vec2 Canvas::ScreenSize() {
    Vec2 s{1920, 1080};
    if (UiSystem* ui = UiSystem::Current())
        s = ui->ScreenSize();
    else if (Engine* e = Engine::CurrentOrNull())
        s = {static_cast<float>(e->input().ScreenWidth()),
             static_cast<float>(e->input().ScreenHeight())};
    // A minimised window may report nothing; keep the maths finite.
    return {std::max(s.x, 1.0f), std::max(s.y, 1.0f)};
}

float Canvas::ScaleFactor() const {
    if (scaleMode == CanvasScaleMode::FixedScale) return Usable(scaleFactor) ? scaleFactor : 1;
    if (!Usable(designSize.x) || !Usable(designSize.y)) return 1;
    Vec2 screen = ScreenSize();
    float m = std::isfinite(match) ? Clamp01(match) : 0;
    float w = std::log2(screen.x / designSize.x);
    float h = std::log2(screen.y / designSize.y);
    // For a 1920 x 1080 design, a 3840 x 540 screen gives w = 1 and h = -1; match 0.5 blends them
    // to 0, a scale of 1.
    return std::exp2(Lerp(w, h, m));
}

Vec2 Canvas::CanvasSize() const {
    if (!IsRootCanvas()) {
        // Nested: an ordinary element of its parent's tree.
        const RectLayout* r = Get<RectLayout>();
        return r ? r->Size() : Vec2{};
    }
    return ScreenSize() / ScaleFactor();
}

void Canvas::ApplyScreen() {
    if (!IsRootCanvas()) return;
    Transform& t = transform();
    Vec2 screen = ScreenSize();
    float s = ScaleFactor();
    Vec3 ps = t.Parent() ? t.Parent()->WorldScale() : Vec3::One();
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    t.SetRotation(Quat::Identity());
    // Divides out the parent's scale: under a parent scaled by 2, a factor of 3 becomes 1.5
    // locally.
    t.localScale = {div(s, ps.x), div(s, ps.y), div(s, ps.z)};
    t.SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
}

}  // namespace eng::ui
