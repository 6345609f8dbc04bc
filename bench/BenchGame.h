#pragma once
// The benchmarks' game: the options its own scene runs with (headless, a fixed seed and clock,
// the assets beside the program), and the ways through it as script text: from the start
// screen through every category to the confirmation on the model, then into grinding.

#include <filesystem>
#include <string>

#include "app/Options.h"

namespace benchgame {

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
// Headless (no settings read or written, nothing handed to a browser) at a fixed seed and
// clock, in English; the build copies the game's assets beside the game, one folder up.
inline app::Options Options(int width, int height) {
    app::Options options;
    options.headless = true;
    options.screenWidth = width;
    options.screenHeight = height;
    options.screenGiven = true;
    options.seed = 1;
    options.now = "2026-03-02T10:00:00";
    options.systemLanguage = "en";
    options.assetsDir =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "assets")
            .string();
    return options;
}

// The way to the confirmation, with the safe grip or the one-handed one.
inline std::string ToConfirmation(bool oneHanded) {
    std::string s = kToConfirmation;
    s.replace(s.find("%GRIP%"), 6, oneHanded ? kOneHandedGrip : "");
    return s;
}

}  // namespace benchgame
