/*
 * Finds the native name by an exact, case-sensitive scan of the offered table, so "german" gets
 * the logged fallback.
 */
#include "game/localization/LanguageNames.h"

#include "engine/core/Log.h"

std::string NativeLanguageName(std::string_view englishName) {
    for (const LanguageName& language : kOfferedLanguages)
        if (englishName == language.english) return language.native;
    eng::Log("NativeLanguageName(): '" + std::string(englishName) +
             "' is not an offered language; its name is shown as given");
    return std::string(englishName);
}
