#pragma once
// Shrinks a panel on screens narrower than the reference shape: the canvas matches the height,
// so a 4:3 screen is a quarter narrower in canvas units, and a panel made for 16:9 would reach
// into the middle of the screen (where the confirmation's enlarged worker stands). The panel
// scales about its pivot by the canvas width over the reference width, never above 1.

#include "engine/core/Behaviour.h"

class NarrowScreenScale : public eng::Behaviour {
  public:
    float referenceWidth = 1920;  // canvas units at which the panel keeps its size
    float minimum = 0.5f;         // never smaller than this, however narrow the screen

    float Applied() const { return applied; }

  protected:
    void OnCreated() override;
    void Step() override;  // the screen may change size

  private:
    void Fit();
    float applied = 1;
};
