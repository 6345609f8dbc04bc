/*
 * Picks the main camera and converts between world, screen and clip space. The pick is remembered
 * per engine and redone by a walk of the scene when one of its recorded inputs differs. The
 * conversions share one measure, half the view's size at a depth, built from the screen's aspect
 * and the lens. They read the public fields afresh on each call, so a changed field takes effect
 * at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/LiveList.h"
#include "engine/core/SceneObject.h"

namespace eng {

namespace {
bool Eligible(const Camera* c) {
    const SceneObject& go = c->sceneObject();
    return c->IsEnabled() && go.IsShownInTree() && !go.IsDestroying();
}

// Depth first in child order, like the hierarchy; stops at the first tagged camera.
void Walk(const Transform* t, Camera*& tagged, Camera*& first) {
    // A hidden object ends the search for its whole subtree.
    const SceneObject& go = t->sceneObject();
    if (!go.IsShownInTree()) return;
    for (const auto& comp : go.Attachments()) {
        auto* c = dynamic_cast<Camera*>(comp.get());
        if (!c || !Eligible(c)) continue;
        // Only a fallback: the walk goes on, since a tagged camera further down still wins.
        if (!first) first = c;
        if (go.tag == Camera::kMainCameraTag) {
            tagged = c;
            return;
        }
    }
    for (const Transform* ch : t->Children()) {
        Walk(ch, tagged, first);
        if (tagged) return;
    }
}
}  // namespace

namespace {
// Per engine (in its context): what Main() last found, and what it was found from. The
// engine's cameras themselves, live or not, are its LiveList<Camera>: each joins it when it
// is added to its object and leaves it when it is gone.
struct MainCamera {
    uint64_t hierarchy = 0, cameras = 0, destroys = 0, flags = 0;
    Camera* found = nullptr;
    // Kept apart from `found` because null, no eligible camera, is an answer worth remembering
    // too.
    bool valid = false;
};

// The state Main() depends on for each camera, folded into one number.
uint64_t CameraFlags(const std::vector<Camera*>& cameras) {
    uint64_t h = 1469598103934665603ULL;
    for (const Camera* c : cameras) {
        const SceneObject& go = c->sceneObject();
        uint64_t bits = (c->IsEnabled() ? 1u : 0u) | (go.IsShownInTree() ? 2u : 0u) |
                        (go.IsDestroying() ? 4u : 0u) |
                        (go.tag == Camera::kMainCameraTag ? 8u : 0u);
        // Multiplying after each xor makes a camera's position count, not just the set of bits. An
        // enabled, shown, tagged camera adds 1 + 2 + 8 = 11.
        h = (h ^ bits) * 1099511628211ULL;
    }
    return h;
}
}  // namespace

Camera::Camera() = default;

Camera::~Camera() {
    LiveList<Camera>::Remove(this);
}

void Camera::OnAdded() {
    LiveList<Camera>::Add(this);
}

Camera* Camera::Main() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return nullptr;
    EngineContext& context = e->context();
    const std::vector<Camera*>& cameras = LiveList<Camera>::All(context);
    MainCamera& m = context.State<MainCamera>();
    const Scene& scene = e->scene();
    const uint64_t flags = CameraFlags(cameras);
    const uint64_t changes = LiveList<Camera>::Changes(context);
    // The flags are recomputed on each call, so even a remembered answer costs a pass over the
    // live cameras, but no walk of the tree.
    if (m.valid && m.hierarchy == scene.HierarchyChanges() && m.cameras == changes &&
        m.destroys == scene.DestroyRequests() && m.flags == flags)
        return m.found;
    Camera *tagged = nullptr, *first = nullptr;
    for (const Transform* r : e->scene().Roots()) {
        Walk(r, tagged, first);
        if (tagged) break;
    }
    m = {scene.HierarchyChanges(), changes, scene.DestroyRequests(), flags,
         tagged ? tagged : first,  true};
    return m.found;
}

int Camera::PixelWidth() const {
    Engine* e = Engine::CurrentOrNull();
    // At least 1, as Aspect() and the screen conversions divide by these sizes.
    return e ? std::max(1, e->input().ScreenWidth()) : 1;
}

int Camera::PixelHeight() const {
    Engine* e = Engine::CurrentOrNull();
    return e ? std::max(1, e->input().ScreenHeight()) : 1;
}

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

float Camera::TanHalfFov() const {
    // The clamp keeps the tangent above zero, which callers divide by, and short of its blow-up at
    // 180 degrees.
    float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
    return std::tan(fov * 0.5f * kDeg2Rad);
}

// With a 60 degree field of view at depth 10, h is 0.577 * 10 = 5.77; a 1920 x 1080 screen makes
// the half width 10.26. Orthographic views ignore d.
Vec2 Camera::HalfExtentAt(float d) const {
    float h = Orthographic() ? orthoHalfHeight : TanHalfFov() * d;
    return {h * Aspect(), h};
}

Ray Camera::RayThroughScreen(Vec3 screen) const {
    const Transform& t = transform();
    // Pixels map to -1..1 across the screen: on a width of 800, x = 0 gives -1, 400 gives 0 and
    // 800 gives 1.
    Vec2 ndc{screen.x / static_cast<float>(PixelWidth()) * 2.0f - 1.0f,
             screen.y / static_cast<float>(PixelHeight()) * 2.0f - 1.0f};
    Vec2 half = HalfExtentAt(nearPlane);
    Vec3 local{ndc.x * half.x, ndc.y * half.y, nearPlane};
    Quat rot = t.Rotation();
    // Perspective rays fan out from the eye through the near-plane point; orthographic ones all
    // run straight ahead and differ only in origin.
    Vec3 dir = Orthographic() ? Vec3{0, 0, 1} : local;
    return {t.Position() + rot * local, (rot * dir).Normalized()};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
    const Transform& t = transform();
    Vec3 local = t.Rotation().Inverse() * (world - t.Position());
    float d = local.z;
    // Keeps the division below finite for a point level with the eye, on the side it was on. The
    // returned z is the untouched depth. Behind a perspective camera the half extents turn
    // negative and mirror x and y, so callers must check z before using them.
    if (!Orthographic() && std::fabs(d) < 1e-12f) d = d < 0 ? -1e-12f : 1e-12f;
    Vec2 half = HalfExtentAt(d);
    float w = static_cast<float>(PixelWidth()), h = static_cast<float>(PixelHeight());
    return {(local.x / half.x + 1.0f) * 0.5f * w, (local.y / half.y + 1.0f) * 0.5f * h, local.z};
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const {
    const Transform& t = transform();
    Vec2 ndc{screen.x / static_cast<float>(PixelWidth()) * 2.0f - 1.0f,
             screen.y / static_cast<float>(PixelHeight()) * 2.0f - 1.0f};
    // z is depth along the view direction, not distance from the eye; in perspective, z = 0 gives
    // the camera's own position for any pixel.
    Vec2 half = HalfExtentAt(screen.z);
    return t.Position() + t.Rotation() * Vec3{ndc.x * half.x, ndc.y * half.y, screen.z};
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    Mat4 flip;
    flip.at(2, 2) = -1;
    // Unit scale keeps the object's own scale out of the view. The flip then turns +z ahead into
    // -z: a point 5 units in front gets eye z = -5.
    return flip * Mat4::TRS(t.Position(), t.Rotation(), Vec3::One()).Inverse();
}

Mat4 Camera::ProjectionMatrix() const {
    float n = nearPlane, f = farPlane;
    // Keeps the divisions by f - n away from zero when the planes meet or cross; written as a
    // negation, the test also catches a NaN far plane.
    if (!(f - n > 1e-6f)) f = n + 1e-3f;
    Mat4 p;
    if (Orthographic()) {
        Vec2 half = HalfExtentAt(n);
        p.at(0, 0) = 1.0f / half.x;
        p.at(1, 1) = 1.0f / half.y;
        p.at(2, 2) = -2.0f / (f - n);
        p.at(2, 3) = -(f + n) / (f - n);
    } else {
        float th = TanHalfFov();
        p.at(0, 0) = 1.0f / (th * Aspect());
        p.at(1, 1) = 1.0f / th;
        // These two terms send eye z = -n to clip z = -n and eye z = -f to clip z = f; divided by
        // w, that is -1 and 1.
        p.at(2, 2) = (f + n) / (n - f);
        p.at(2, 3) = 2.0f * f * n / (n - f);
        // Makes clip w the distance in front of the camera, which the draw list builder reads as
        // depth when sorting meshes.
        p.at(3, 2) = -1.0f;
        p.at(3, 3) = 0.0f;
    }
    return p;
}

}  // namespace eng
