/*
 * Scales the turn by frame time, so the spin rate does not depend on frame rate.
 */
#include "game/effects/LoadingImage.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void LoadingImage::OnCreated() {
    sceneObject().KeepAcrossScenes();
}

void LoadingImage::Step() {
    transform().Rotate({0, 0, 1}, -(speed * eng::Time::deltaTime()));
}
