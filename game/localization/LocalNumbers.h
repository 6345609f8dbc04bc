#pragma once
// Whole numbers written the way each language writes them in running text: "11,500" in
// English, "11.500" in German, "11 500" in French (a no-break space), and in Spanish and
// Russian a space only from five digits on ("9600", "12 250"). An unknown language writes
// them the English way.

#include <cstdint>
#include <string>

// `value` grouped for `language` (a language name, as the localization store keeps it).
std::string LocalNumber(int32_t value, const std::string& language);
// The same in the current language.
std::string LocalNumber(int32_t value);
// `text` with every "{name}" replaced by `value`.
std::string FillIn(std::string text, const std::string& name, const std::string& value);
