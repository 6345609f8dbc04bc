#pragma once
// Keeps the screens clear of the banner strip: the element it sits on is stretched over its
// parent, with its bottom edge raised to the strip's top (eng::AdNetwork::BannerHeight, in
// the units of its canvas). Screens whose controls must stay clear of the banner are built
// under it. The strip is reserved for the whole run, shown or not, so layouts never jump.

#include "engine/core/Behaviour.h"

class BannerSafeArea : public eng::Behaviour {
  public:
    // The inset last applied, in canvas units.
    float Inset() const { return inset; }

  protected:
    void OnCreated() override;
    void Step() override;  // the screen may change size

  private:
    void Fit();
    float inset = -1;
};
