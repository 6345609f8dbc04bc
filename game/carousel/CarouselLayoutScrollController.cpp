/*
 * Turns a drag that starts on the touch area into one flick and runs the resulting ring movement
 * as a coroutine. Flicks and the public move calls meet in StartMovement, which replaces whatever
 * movement is running. Movement then turns the ring, snaps it if asked and ends in Finish. It
 * keeps start and target angles in locals, because the group rewrites scrollPosition when it wraps
 * it.
 */
#include "game/carousel/CarouselLayoutScrollController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/audio/AudioManager.h"

void CarouselLayoutScrollController::OnCreated() {
    referencePixels = referenceScreenResolution.Length();
    // With the current width as reference, the factor in Step stays 1 until the width changes.
    if (!(referencePixels > 0)) referencePixels = static_cast<float>(eng::Input::ScreenWidth());
}

void CarouselLayoutScrollController::Step() {
    namespace Input = eng::Input;
    if (finishWhenShown) {
        finishWhenShown = false;
        // Set here because a Turn::None movement does not set it, and flicks must be held off
        // during the snap too.
        isMoving = true;
        StartMovement(Turn::None, 0);
    }

    if (Input::PointerPressed()) {
        CarouselLayoutGroup* group = carousel.Get();
        eng::Camera* camera = group ? group->Cam() : nullptr;
        eng::HitShape* area = touchableArea.Get();
        if (camera && area && area->Cast(camera->RayThroughScreen(Input::PointerPosition()), hit)) {
            startTouchPos = Input::PointerPosition();
            isDown = true;
        }
    } else if (isDown && Input::PointerHeld()) {
        // Threshold and flick are both scaled by screen width over the reference length.
        const float factor =
            referencePixels > 0 ? static_cast<float>(Input::ScreenWidth()) / referencePixels : 1.0f;
        const eng::Vec2 drag = Input::PointerPosition() - startTouchPos;
        // With a 600 x 800 reference (length 1000) and a screen 500 wide, factor is 0.5: a
        // threshold of 40 needs more than 20 pixels, and a 30 pixel drag flicks by 15.
        if (drag.Length() > swipeThreshold * factor) {
            // One press gives at most one flick, even if OnFlick ignores it.
            isDown = false;
            OnFlick(drag * factor);
        }
    } else if (Input::PointerReleased()) {
        isDown = false;
    }
}

void CarouselLayoutScrollController::OnDisabled() {
    // Hiding stops the movement before it can finish (and disabling is made to do the same);
    // it is finished once the controller runs again.
    if (movementCo) StopSequence(movementCo);
    // Must read isMoving before the next line clears it.
    if (isMoving) finishWhenShown = true;
    isMoving = false;
    isDown = false;
}

void CarouselLayoutScrollController::OnFlick(eng::Vec2 flick) {
    if (isMoving && !isInterruptible) return;
    isMoving = true;
    // Horizontal wins when both are set; with neither, the value is 0.
    const float value = horizontal ? flick.x : (vertical ? flick.y : 0.0f);
    switch (movementMode) {
        case CarouselMovementMode::Damped:
            MoveWithMomentum(value);
            break;
        case CarouselMovementMode::Fixed:
            MoveFixedAmount(value);
            break;
        default:
            MoveFixedIndexes(value < 0 ? -indexesToMove : (value > 0 ? indexesToMove : 0));
            break;
    }
}

void CarouselLayoutScrollController::MoveFixedIndexes(int32_t amount) {
    CarouselLayoutGroup* group = carousel.Get();
    MoveFixedAmount(group ? group->IndexToDistance(amount) : 0.0f);
}

void CarouselLayoutScrollController::MoveFixedAmount(float amount) {
    StartMovement(Turn::Fixed, amount);
}

void CarouselLayoutScrollController::MoveWithMomentum(float mov) {
    StartMovement(Turn::Momentum, mov);
}

void CarouselLayoutScrollController::StartMovement(Turn turn, float amount) {
    // The newest movement wins: two at once would fight over the scroll position.
    if (movementCo) StopSequence(movementCo);
    if (sceneObject().IsShownInTree()) finishWhenShown = false;  // else the start is refused
    movementCo = StartSequence(Movement(turn, amount));
}

eng::Sequence CarouselLayoutScrollController::Movement(Turn turn, float amount) {
    if (turn == Turn::Fixed) {
        if (auto* a = AudioManager::Instance()) a->Play(AudioList::CAROUSELSPIN, 0);
        isMoving = true;
        if (CarouselLayoutGroup* group = carousel.Get()) {
            const float duration = fixedMovementDuration;
            const float start = group->scrollPosition;
            // May leave the circle: from 10 by 45 the target is -35, and SetPosition wraps it to
            // 325 while the locals run on evenly.
            const float final = start - amount;
            float t = 0;
            while (t < duration) {
                group->SetPosition(start + (final - start) * t / duration);
                co_await eng::EndOfFrame{};
                t += eng::Time::deltaTime();
                // The group may have gone during the wait, so it is fetched again.
                group = carousel.Get();
                if (!group) break;
            }
            if (group) group->SetPosition(final);
        }
    } else if (turn == Turn::Momentum) {
        const float sign = amount < 0 ? -1.0f : 1.0f;
        float step = anglularMomentum;
        // The step is per frame, and only its decrease follows time: 5 with damping 4 and 0.25 s
        // frames turns 5 + 4 + 3 + 2 + 1 = 15 degrees. Damping must be positive for this to end by
        // itself.
        while (step > 0) {
            CarouselLayoutGroup* group = carousel.Get();
            if (!group) break;
            // Written straight into the field: the group wraps it in its next layout.
            group->scrollPosition -= step * sign;
            co_await eng::NextFrame{};
            step -= damping * eng::Time::deltaTime();
        }
    }

    if (shouldSnap) {
        if (CarouselLayoutGroup* group = carousel.Get()) {
            // GetSnappingPosition truncates toward zero: with 45 degree slots a raw -80 would snap
            // to -45, while the wrapped 280 goes to 270.
            if (turn == Turn::None) group->SetPosition(group->scrollPosition);  // wrap first
            // From 350 with 45 degree slots this is 360, not 0, so the ring takes the short way.
            const float end = group->GetSnappingPosition();
            const float begin = group->scrollPosition;
            const float duration = snappingDuration;
            float t = 0;
            while (t < duration) {
                group->scrollPosition =
                    begin + (end - begin) * std::clamp(t / duration, 0.0f, 1.0f);
                co_await eng::NextFrame{};
                t += eng::Time::deltaTime();
                group = carousel.Get();
                if (!group) break;
            }
            if (group) group->scrollPosition = end;
        }
    }
    Finish();
}

void CarouselLayoutScrollController::Finish() {
    // Cleared first, so listeners already see IsMoving() false.
    isMoving = false;
    OnValueChanged.Raise();
}
