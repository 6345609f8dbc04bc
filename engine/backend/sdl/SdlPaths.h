#pragma once
// Where the run keeps its data (settings, analytics) and finds its assets, as SDL knows the
// platform's folders.

#include <string>

namespace eng::Paths {

// The data folder: `requested` when given (made if missing: Paths::MakeDataFolder), else the
// per-user folder from SDL_GetPrefPath. Returns the folder without a trailing slash, or an empty
// string (with a log line) when none can be made; the run then keeps its data in memory.
std::string DataFolder(const std::string& requested);
// The assets folder: `requested` when given, else "assets" next to the executable as
// SDL_GetBasePath finds it (Paths::ChooseAssetsFolder).
std::string AssetsFolder(const std::string& requested);

}  // namespace eng::Paths
