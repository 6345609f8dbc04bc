#include "game/carousel/CarouselLayoutGroup.h"

#include <cmath>
#include <string>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace {

// Whole-degree wrap: outside [0, 360) the angle is truncated toward zero first, so -10.5 gives
// 350 and 361.7 gives 1; -0.5 gives 360, which the next layout turns into 0. The modulo is
// taken in doubles, where it is exact, so angles beyond the int32 range wrap the same way.
float WrapAngle(float scrollPos) {
    if (scrollPos < 0) {
        double w = std::trunc(static_cast<double>(scrollPos));
        return static_cast<float>(360.0 - std::fmod(-w, 360.0));
    }
    if (scrollPos >= 360) {
        double w = std::trunc(static_cast<double>(scrollPos));
        return static_cast<float>(std::fmod(w, 360.0));
    }
    return scrollPos;
}

}  // namespace

eng::Camera* CarouselLayoutGroup::Cam() {
    if (!cam) cam = eng::Camera::Main();
    return cam.Get();
}

void CarouselLayoutGroup::Step() {
    SetPosition(scrollPosition);
}

int32_t CarouselLayoutGroup::GetActiveChildCount() const {
    int32_t n = 0;
    for (const eng::Transform* child : transform().Children())
        if (child->sceneObject().IsShownInTree()) ++n;
    return n;
}

void CarouselLayoutGroup::SetPosition(float scrollPos) {
    if (!std::isfinite(scrollPos)) {
        GS_LOG_HERE("'" + sceneObject().name +
                    "' got a scroll position that is not a number; 0 used");
        scrollPos = 0;
    }
    scrollPosition = WrapAngle(scrollPos);

    const int32_t n = GetActiveChildCount();
    // An empty ring has no spacing: keep the last one (and the radius) rather than divide by 0.
    if (n == 0) return;
    degreesOfDifference = 360.0f / static_cast<float>(n);
    if (spacingMethod == CarouselLayoutSpacing::BasedOnArcLength)
        radius = arcLengthSpacing / degreesOfDifference;

    eng::Transform& self = transform();
    const eng::Vec3 groupPos = self.Position();
    const eng::Vec3 centre = groupPos + self.Rotation() * direction * radius;
    const eng::Vec3 arm = -direction * radius;
    eng::Camera* camera =
        projectionMethod == CarouselLayoutProjection::Orthographic ? Cam() : nullptr;
    const eng::Vec3 camPos = camera ? camera->transform().Position() : eng::Vec3{};
    const float dz0 = std::fabs(groupPos.z - camPos.z);

    int32_t slot = 0;
    for (eng::Transform* child : self.Children()) {
        itemTransform = child;
        if (!child->sceneObject().IsShownInTree()) continue;
        const float angle = static_cast<float>(slot) * degreesOfDifference + scrollPosition;
        const eng::Quat r = eng::Quat::Euler(axis * angle);
        const eng::Vec3 pos = centre + r * arm;
        child->SetPosition(pos);
        ++slot;
        if (camera) {
            const float dz1 = pos.z - camPos.z;
            // A child at the camera's depth keeps its scale rather than divide by zero.
            if (dz1 != 0 && std::isfinite(dz1)) {
                const float s = dz0 / std::fabs(dz1);
                child->localScale = {s, s, s};
            }
        }
    }
}

void CarouselLayoutGroup::SetIndex(int32_t index) {
    SetPosition(static_cast<float>(index) * degreesOfDifference);
}

int32_t CarouselLayoutGroup::GetIndex() const {
    const int32_t n = GetActiveChildCount();
    const eng::Transform& self = transform();
    const eng::Vec3 p = self.Position();
    float best = 1000.0f;
    int32_t result = -1;
    // The first n children: the active ones come first in every layout this group makes.
    for (int32_t i = 0; i < n; ++i) {
        const eng::Transform* child = self.Child(i);
        if (!child->sceneObject().IsShownInTree()) continue;
        const float d = eng::Vec3::Distance(child->Position(), p);
        if (d < best) {
            result = i;
            best = d;
        }
    }
    return result;
}

float CarouselLayoutGroup::GetSnappingPosition() {
    const int32_t n = GetActiveChildCount();
    if (n == 0) return scrollPosition;  // nothing to snap to
    const float g = 360.0f / static_cast<float>(n);
    degreesOfDifference = g;
    const float k = std::trunc(scrollPosition / g);
    const float below = scrollPosition - g * k;
    const float above = g * (k + 1) - scrollPosition;
    if (below < above) return scrollPosition - below;
    if (below > above) return scrollPosition + above;
    return scrollPosition;  // an exact tie, or not a number
}

void CarouselLayoutGroup::SetChildCount(int32_t childCount) {
    if (childCount < 0) {
        GS_LOG_HERE("'" + sceneObject().name + "' got " + std::to_string(childCount) +
                    " children; left as they are");
        return;
    }
    eng::Transform& self = transform();
    const int32_t total = self.ChildCount();
    if (total < childCount) childCount = total;
    // Index walk: showing or hiding a child may run its callbacks.
    for (int32_t i = 0; i < self.ChildCount(); ++i)
        self.Child(i)->sceneObject().SetShown(i < childCount);
}

float CarouselLayoutGroup::IndexToDistance(int32_t indexes) const {
    return static_cast<float>(indexes) * degreesOfDifference;
}
