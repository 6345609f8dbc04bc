/*
 * Measures the travel from the press point on each held frame and raises OnSwipe once distance and
 * average speed both pass. The `swiped` flag then blocks further reports until the next press or
 * release.
 */
#include "game/input/SwipeGestureRecognizer.h"

#include <algorithm>
#include <limits>

#include "engine/core/Time.h"
#include "engine/input/Input.h"

void SwipeGestureRecognizer::OnCreated() {
    float m = std::max(referenceScreenSize.x, referenceScreenSize.y);
    if (m > 0) {
        // A minimum of 100 on a 1000 x 500 reference becomes 0.1, so a screen 2000 pixels on its
        // longer side needs more than 200 pixels of travel.
        minSwipeDistance /= m;
        scaled = true;
    }
}

void SwipeGestureRecognizer::Step() {
    namespace Input = eng::Input;
    if (Input::PointerPressed()) {
        swipeOrigin = Input::PointerPosition();
        swipeStartTime = eng::Time::time();
        swiped = false;
    } else if (!swiped && Input::PointerHeld()) {
        eng::Vec2 travel = Input::PointerPosition() - swipeOrigin;
        swipeDistance = travel.Length();
        // The minimum is a fraction of the reference screen, so the travel is measured as a
        // fraction of this screen.
        if (scaled) {
            float side = static_cast<float>(std::max(Input::ScreenWidth(), Input::ScreenHeight()));
            swipeDistance = side > 0 ? swipeDistance / side : 0;
        }
        float elapsed = eng::Time::time() - swipeStartTime;
        // With no time elapsed, movement counts as infinitely fast instead of dividing by zero.
        float speed = elapsed > 0
                          ? swipeDistance / elapsed
                          : (swipeDistance > 0 ? std::numeric_limits<float>::infinity() : 0);
        // A minimum of 0.1 within 0.4 s asks for more than 0.25 per second.
        if (swipeDistance > minSwipeDistance && speed > minSwipeDistance / maxSwipeTime) {
            swiped = true;
            screenFlickVector = travel;
            if (direction == GestureDirection::Vertical) screenFlickVector.x = 0;
            if (direction == GestureDirection::Horizontal) screenFlickVector.y = 0;
            if (OnSwipe) OnSwipe(screenFlickVector);
        }
    } else if (Input::PointerReleased()) {
        swiped = false;
    }
}
