#pragma once
// A clickable scene object: raises OnClick when a touch that went down on it ends on it.

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "game/input/ITouchable.h"

class Button3D : public eng::Behaviour, public ITouchable {
  public:
    eng::Event<> OnClick;

    void OnTouchDown() override {}
    void OnTouchUp() override {}
    void OnTouchUpOutside() override {}
    void OnTouchUpInside() override;
};
