#pragma once
// File paths the services build. Finding the per-user data folder and the program's own
// folder is the platform backend's (engine/backend/sdl/SdlPaths.h).

#include <string>

namespace eng {

namespace Paths {
// Joins a folder and a file name with one slash.
std::string Join(const std::string& folder, const std::string& name);
// Strips trailing slashes (keeping a lone "/").
std::string StripSlash(std::string folder);
}  // namespace Paths

}  // namespace eng
