#pragma once
// The partner link: a click opens the partner company's web site in the system's browser. The
// address is the setting partner.url; it is opened only when the address rules allow it
// (eng::Application::IsOpenableUrl), and a missing or refused address is a log line.

#include "engine/core/Behaviour.h"

class MorvellLink : public eng::Behaviour {
  public:
    // Bound to the button's click in the scene.
    void OnClick();
    // Whether a click would open anything: an address is set and the rules allow it. The
    // scene hides the link otherwise, so no button on the start screen does nothing.
    static bool HasAddress();
};
