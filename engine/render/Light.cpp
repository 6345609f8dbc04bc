/*
 * Puts a light in the live list while it is enabled, takes it out on disable or destroy, and reads
 * its direction from the transform.
 */
#include "engine/render/Light.h"

#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"

namespace eng {

Vec3 Light::Direction() const {
    return gameObject().transform().Forward().Normalized();
}

void Light::OnEnable() {
    LiveList<Light>::Add(this);
}

void Light::OnDisable() {
    LiveList<Light>::Remove(this);
}

void Light::OnDestroy() {
    LiveList<Light>::Remove(this);
}

}  // namespace eng
