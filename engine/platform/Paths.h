#pragma once
// File paths the services build, and the rules for the run's folders that hold on every
// platform. Finding the per-user data folder and the program's own folder is the platform
// backend's (engine/backend/sdl/SdlPaths.h).

#include <string>

namespace eng {

namespace Paths {
// Joins a folder and a file name with one slash.
std::string Join(const std::string& folder, const std::string& name);
// Strips trailing slashes (keeping a lone "/").
std::string StripSlash(std::string folder);

// A data folder given for the run (--data-dir), made when missing: without its trailing
// slashes, or empty (with a log line) when it cannot be used as a folder.
std::string MakeDataFolder(const std::string& folder);
// The assets folder: `requested` when given, else "assets" in `programDir` (the program's own
// folder; empty when the platform cannot tell), else "assets" in the working folder.
std::string ChooseAssetsFolder(const std::string& requested, const std::string& programDir);
}  // namespace Paths

}  // namespace eng
