// The run's folders as SDL finds them: the per-user folder and the program's own.

#include "engine/backend/sdl/SdlPaths.h"

#include <SDL.h>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace eng {

std::string Paths::DataFolder(const std::string& requested) {
    if (!requested.empty()) return MakeDataFolder(requested);
    char* pref = SDL_GetPrefPath("", "GrinderSafety");
    GS_GUARD_OR(pref, {}, std::string("no per-user data folder: ") + SDL_GetError());
    // Copied before SDL_free, since pref is SDL's memory. SDL ends the path with a separator,
    // which is taken off here.
    std::string folder = StripSlash(pref);
    SDL_free(pref);
    return folder;
}

std::string Paths::AssetsFolder(const std::string& requested) {
    if (!requested.empty()) return ChooseAssetsFolder(requested, {});
    std::string programDir;
    // SDL may not know the program's folder; programDir then stays empty and ChooseAssetsFolder
    // decides with that.
    if (char* base = SDL_GetBasePath()) {
        programDir = base;
        SDL_free(base);
    }
    return ChooseAssetsFolder({}, programDir);
}

}  // namespace eng
