#include "game/effects/LoadingImage.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void LoadingImage::Awake() {
    sceneObject().KeepAcrossScenes();
}

void LoadingImage::Update() {
    transform().Rotate({0, 0, 1}, -(speed * eng::Time::deltaTime()));
}
