/*
 * Scales the spin by frame time, so its rate does not depend on the frame rate.
 */
#include "game/effects/LoadingImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

void LoadingImage::Awake() {
    gameObject().DontDestroyOnLoad();
}

void LoadingImage::Update() {
    transform().Rotate({0, 0, 1}, -(speed * eng::Time::deltaTime()));
}
