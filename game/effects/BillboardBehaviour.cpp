/*
 * Uses the camera's direction, not its position; without a camera the rotation stays.
 */
#include "game/effects/BillboardBehaviour.h"

#include "engine/core/SceneObject.h"

void BillboardBehaviour::Step() {
    if (eng::Transform* cam = cameraTransform.Get()) transform().SetForward(-cam->Forward());
}
