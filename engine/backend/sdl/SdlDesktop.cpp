/*
 * Wraps two SDL desktop calls, copying what SDL returns into standard strings so that callers
 * never free SDL memory.
 */
#include "engine/backend/sdl/SdlDesktop.h"

#include <SDL.h>

namespace eng::sdl {

std::vector<std::string> PreferredLocales() {
    std::vector<std::string> out;
    if (SDL_Locale* list = SDL_GetPreferredLocales()) {
        // SDL ends the array with an entry whose language is null.
        for (SDL_Locale* l = list; l->language; ++l)
            out.emplace_back(l->language);
        SDL_free(list);
    }
    return out;
}

bool OpenUrl(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace eng::sdl
