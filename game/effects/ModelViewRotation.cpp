/*
 * Turns the model only during a drag that began with a press on the model area; the pointer may
 * then leave the area without ending it.
 */
#include "game/effects/ModelViewRotation.h"

#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/HitBox.h"

void ModelViewRotation::OnEnabled() {
    if (eng::Transform* start = init.Get()) transform().SetRotation(start->Rotation());
    // The model's own box is switched off; a model without one has nothing to switch off.
    if (auto* box = Get<eng::HitBox>()) box->SetEnabled(false);
    // A release while disabled goes unseen by Step, so an old drag must not carry over.
    isDragging = false;
}

void ModelViewRotation::Step() {
    namespace Input = eng::Input;
    if (Input::PointerPressed()) {
        eng::Camera* camera = cam.Get();
        eng::HitShape* area = modelArea.Get();
        if (camera && area && area->Cast(camera->RayThroughScreen(Input::PointerPosition()), hit))
            isDragging = true;
    } else if (Input::PointerHeld() && isDragging) {
        eng::Transform& t = transform();
        // Pivoting on its own position turns the model without moving it.
        t.RotateAround(t.Position(), {0, -1, 0}, Input::Axis("Mouse X") * rotationSpeed);
    } else if (Input::PointerReleased()) {
        isDragging = false;
    }
}
