#pragma once
// What SDL tells and does for the desktop services, besides the window: the user's preferred
// locales and opening an address in the system browser.

#include <string>
#include <vector>

namespace eng::sdl {

// The platform's preferred locales ("de_DE", "en"), most wanted first; empty when unknown.
std::vector<std::string> PreferredLocales();
// Opens `url` with SDL_OpenURL (no shell); on failure returns false with SDL's reason.
bool OpenUrl(const std::string& url, std::string& error);

}  // namespace eng::sdl
