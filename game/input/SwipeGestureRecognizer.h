#pragma once
// Reports one swipe per press: the first frame, while the pointer is still held, in which both
// the travel and the average speed since the press exceed their minimums.

#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

class SwipeGestureRecognizer : public eng::Behaviour {
  public:
    enum class GestureDirection : int32_t { Any = 0, Horizontal = 1, Vertical = 2 };

    GestureDirection direction = GestureDirection::Any;
    float maxSwipeTime = 0.4f;  // seconds in which minSwipeDistance must be covered
    // Pixels; with a positive referenceScreenSize, a length on that reference screen, turned
    // into a fraction of it when the object is created.
    float minSwipeDistance = 0;
    eng::Vec2 referenceScreenSize;
    std::function<void(eng::Vec2)> OnSwipe;

    GestureDirection Direction() const { return direction; }
    eng::Vec2 ScreenFlickVector() const { return screenFlickVector; }

  protected:
    void OnCreated() override;
    void Step() override;

  private:
    eng::Vec2 swipeOrigin;
    float swipeStartTime = 0;
    float swipeDistance = 0;  // in minSwipeDistance's scale
    bool swiped = false;
    eng::Vec2 screenFlickVector;  // pixels
    bool scaled = false;          // minSwipeDistance is a fraction of the screen
};
