#include "game/effects/BillboardBehaviour.h"

#include "engine/core/SceneObject.h"

void BillboardBehaviour::Update() {
    if (eng::Transform* cam = cameraTransform.Get()) transform().SetForward(-cam->Forward());
}
