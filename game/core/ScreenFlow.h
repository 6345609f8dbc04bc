#pragma once
// What the director tells the screen controller: the camera reached the loadout view, a
// warning is due, an attempt's outcome. The screen controller (UIManager) implements it; the
// director's tests put a recording stand-in in its place. The other way round is
// SimulationFlow.

#include <vector>

#include "engine/core/Behaviour.h"
#include "game/model/AccidentType.h"

class ScreenFlow : public eng::Behaviour {
  public:
    // The camera has arrived at the loadout view after Play.
    virtual void DisplayIntro1() = 0;
    // The countdown ran out on an unsafe loadout with a warning left.
    virtual void ShowWarning(const std::vector<AccidentType>& type) = 0;
    // One outcome: once per accident of the attempt in list order, or NONE on success.
    virtual void OnGameOver(AccidentType option) = 0;
};
