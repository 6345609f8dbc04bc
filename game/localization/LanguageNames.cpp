/*
 * Scans kOfferedLanguages for an exact, case-sensitive match, so "german" would miss, be logged
 * and come back as given.
 */
#include "game/localization/LanguageNames.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"

std::string NativeLanguageName(std::string_view englishName) {
    for (const LanguageName& language : kOfferedLanguages)
        if (englishName == language.english) return language.native;
    GS_LOG_HERE("'" + std::string(englishName) +
                "' is not an offered language; its name is shown as given");
    return std::string(englishName);
}
