#pragma once
// What the screen controller asks of the director: the camera moves that Play, the 3D button's
// arrival and a confirmed loadout start, the two ways back from the grinding view, and carrying
// on after a warning. The director (Director) implements it; the screen controller's tests put
// a recording stand-in in its place. The other way round is ScreenFlow.

#include "engine/core/Behaviour.h"
#include "game/core/Callbacks.h"

class SimulationFlow : public eng::Behaviour {
  public:
    // Play was pressed: the camera travels from the start view to the loadout view.
    virtual void OnPlayButtonPressed() = 0;
    // The camera has arrived at the loadout view: the 3D button and the grinder show.
    virtual void ShowShowLoadoutButtonItem() = 0;
    // The loadout is confirmed: the camera travels to the grinding view, then grinding starts.
    virtual void OnLoadoutSelected() = 0;
    // Leaves the grinding view for the loadout view; OnComplete runs on arrival.
    virtual void Reset(CompletionCallback OnComplete = {}) = 0;
    // Leaves the grinding view for the start view; OnComplete runs on arrival.
    virtual void ResetToFirstScene(CompletionCallback OnComplete = {}) = 0;
    // The warning dialog's "carry on": a fresh countdown.
    virtual void OnPlayerIgnoredWarning() = 0;
};
