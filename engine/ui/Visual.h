#pragma once
// Something a canvas draws: a colour over a rectangle. Visuals are what the pointer hits;
// the widget that receives the hit is the nearest Control on the visual's object or above.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng::ui {

class RectLayout;

class Visual : public Behaviour {
  public:
    Rgba color = Rgba::White();  // stored as set (fades may overshoot 0 and 1)
    bool catchesPointer = true;  // whether it catches the pointer

    RectLayout& Layout();
    // Whether a pointer at `screen` lands on this visual (rectangle test by default).
    virtual bool Hit(Vec2 screen);

  protected:
    Visual() = default;
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace eng::ui
