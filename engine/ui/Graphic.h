#pragma once
// Something a canvas draws: a colour over a rectangle. Graphics are what the pointer hits;
// the widget that receives the hit is the nearest Selectable on the graphic's object or above.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace eng::ui {

class RectLayout;

class Graphic : public Behaviour {
  public:
    Rgba color = Rgba::White();  // stored as set (fades may overshoot 0 and 1)
    bool raycastTarget = true;   // whether it catches the pointer

    RectLayout& Layout();
    // Whether a pointer at `screen` lands on this graphic (rectangle test by default).
    virtual bool Hit(Vec2 screen);

  protected:
    Graphic() = default;
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace eng::ui
