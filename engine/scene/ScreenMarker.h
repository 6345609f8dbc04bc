#pragma once
// Marks an object as a screen, a dialog or an overlay of the game, so whole play-throughs can
// follow what the player sees: while the marker is enabled, its object being shown or hidden
// in the hierarchy goes to the trace as
//   {"kind":"screen","name":"StartScreen","type":"screen","shown":true}
// An object built shown reports once it comes to life; one built hidden says nothing until it
// is first shown; destroying a shown one reports it hidden.

#include <string>

#include "engine/core/Behaviour.h"

namespace eng {

enum class ScreenKind : uint8_t { Screen, Dialog, Overlay };

class ScreenMarker : public Behaviour {
  public:
    ScreenKind kind = ScreenKind::Screen;
    std::string name;  // empty: the object's name

    ScreenMarker() = default;
    ScreenMarker(ScreenKind k, std::string n) : kind(k), name(std::move(n)) {}

    bool Shown() const { return shown_; }
    static const char* KindName(ScreenKind k);

  protected:
    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void Report(bool shown);
    bool shown_ = false;
};

}  // namespace eng
