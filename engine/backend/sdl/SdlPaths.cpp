/*
 * Chooses the data and assets folders: a requested path wins, otherwise SDL's location is copied
 * and SDL's string freed. Without a usable data folder the result is empty, while the assets
 * folder falls back to the relative "assets".
 */
#include "engine/backend/sdl/SdlPaths.h"

#include <SDL.h>

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace eng {

std::string Paths::DataFolder(const std::string& requested) {
    if (!requested.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(requested, ec);
        // This test decides, not the result of create_directories: a folder that already exists is
        // fine, and a path that names a plain file is refused.
        if (!std::filesystem::is_directory(requested, ec)) {
            Log("Paths::DataFolder(): cannot use '" + requested + "' as the data folder" +
                (ec ? ": " + ec.message() : std::string()));
            return {};
        }
        return StripSlash(requested);
    }
    char* pref = SDL_GetPrefPath("", "GrinderSafety");
    if (!pref) {
        Log(std::string("Paths::DataFolder(): no per-user data folder: ") + SDL_GetError());
        return {};
    }
    std::string folder = StripSlash(pref);
    SDL_free(pref);
    return folder;
}

std::string Paths::AssetsFolder(const std::string& requested) {
    if (!requested.empty()) return StripSlash(requested);
    char* base = SDL_GetBasePath();
    if (!base) return "assets";
    std::string folder = Join(base, "assets");
    SDL_free(base);
    return folder;
}

}  // namespace eng
