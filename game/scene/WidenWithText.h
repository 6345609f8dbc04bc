#pragma once
// Widens a panel with the player's text size, so larger text wraps onto fewer extra lines
// instead of only growing downwards. The panel keeps its built width at 100 % and gains
// `perScale` units for each whole step of text scale above 1, but never takes more than
// `maxShare` of its parent's width (what lies right of it keeps its room on a narrow screen).
// It fits when shown and each frame after, so a size chosen in the settings applies at once.

#include "engine/core/Behaviour.h"

class WidenWithText : public eng::Behaviour {
  public:
    float perScale = 0;  // extra width at text scale 2, in the panel's units
    float maxShare = 1;  // of the parent's width
    void Fit();
    float BuiltWidth() const { return builtWidth; }

  protected:
    void OnEnabled() override { Fit(); }
    void Step() override { Fit(); }

  private:
    float builtWidth = -1;
};
