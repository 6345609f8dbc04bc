#pragma once
// The benchmarks' ways through the game's own scene, as headless script text: from the start
// screen through every category to the confirmation on the model, then into grinding.

#include <string>

namespace benchscript {

// Through every category to the confirmation on the model; `%GRIP%` picks the grip (nothing:
// the safe one, the first).
inline constexpr const char* kToConfirmation = R"(frames 245
tap Canvas/StartScreen/TitleCard/PlayButton
wait 1.4
tap Workshop/LoadoutButton
wait 0.3
tap DialogCanvas/IntroPopup/Frame/OkButton
wait 0.5
tap Canvas/LoadoutScreen/Column/Inner/DoneButton
wait 2.2
tap Canvas/LoadoutScreen/Column/Inner/DoneButton
wait 2.2
tap Canvas/LoadoutScreen/Column/Inner/DoneButton
wait 2.2
tap Canvas/LoadoutScreen/Column/Inner/DoneButton
wait 2.2
tap Canvas/LoadoutScreen/Column/Inner/DoneButton
wait 2.2
tap Canvas/LoadoutScreen/Column/Inner/DoneButton
wait 0.5
%GRIP%tap Canvas/LoadoutScreen/Column/Inner/DoneButton
wait 2.5
)";
inline constexpr const char* kOneHandedGrip =
    "tap Canvas/LoadoutScreen/Column/Inner/LoadoutPopup/RightArrow\nwait 0.6\n";
inline constexpr const char* kIntoGrinding =
    R"(tap Canvas/LoadoutScreen/ModelView/Controls/ConfirmButton
wait 1.0
)";
// The way to the confirmation, with the safe grip or the one-handed one.
inline std::string ToConfirmation(bool oneHanded) {
    std::string s = kToConfirmation;
    s.replace(s.find("%GRIP%"), 6, oneHanded ? kOneHandedGrip : "");
    return s;
}

}  // namespace benchscript
