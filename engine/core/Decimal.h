#pragma once
// Decimal numbers read from and written to text (settings, scripts, markup, recordings).
// std::from_chars/to_chars for floating point is missing from some standard libraries (the
// web build's libc++ among them); these give the same results everywhere: from_chars where it
// exists, else a grammar check and the C library's conversion in the "C" locale.

#include <string>
#include <string_view>

namespace eng {

// Reads the whole of `text` as from_chars does (general format: an optional '-', digits with an
// optional point and an optional exponent, or inf/infinity/nan; no '+', no blanks, no hex).
// False, with `out` unchanged, for anything else or a value out of the type's range.
bool ParseDecimal(std::string_view text, float& out);
bool ParseDecimal(std::string_view text, double& out);

// The shortest text that reads back as the same float, as to_chars writes it: fixed or
// scientific, whichever is shorter (fixed on a tie); "inf", "-inf", "nan".
std::string ShortestDecimal(float v);

// The fallback paths on their own, so every platform's tests check them against the library.
namespace decimal_fallback {
bool Parse(std::string_view text, float& out);
bool Parse(std::string_view text, double& out);
std::string Shortest(float v);
}  // namespace decimal_fallback

}  // namespace eng
