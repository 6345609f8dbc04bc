/*
 * Lists a light as live from enabling until it is disabled or destroyed, and reads its direction
 * from its object's transform.
 */
#include "engine/render/Light.h"

#include "engine/core/LiveList.h"
#include "engine/core/SceneObject.h"

namespace eng {

Vec3 Light::Direction() const {
    return sceneObject().transform().Forward().Normalized();
}

void Light::OnEnabled() {
    LiveList<Light>::Add(this);
}

void Light::OnDisabled() {
    LiveList<Light>::Remove(this);
}

void Light::OnDestroyed() {
    LiveList<Light>::Remove(this);
}

}  // namespace eng
