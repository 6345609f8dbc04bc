#pragma once
// The offered languages: the English name the game stores under "Language", shows on the
// language button and matches flags by ("German"), and the name the language gives itself
// ("Deutsch"). The popup's entries are labelled with the native names, the same whatever the
// current language, so a player who cannot read the current language still finds their own.

#include <array>
#include <string>
#include <string_view>

struct LanguageName {
    const char* english;
    const char* native;
};

inline constexpr std::array<LanguageName, 7> kOfferedLanguages = {{
    {"English", "English"},
    {"German", "Deutsch"},
    {"French", "Français"},
    {"Spanish", "Español"},
    {"Portuguese", "Português"},
    {"Italian", "Italiano"},
    {"Russian", "Русский"},
}};

// The language's own name for an offered language's English name. Any other name is logged
// and given back unchanged, so an entry still shows something readable.
std::string NativeLanguageName(std::string_view englishName);
