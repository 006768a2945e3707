#pragma once

#include <optional>
#include <string>

// Decimal numbers as the state blob and the renderer's options write them:
// with the C locale's decimal point, whatever locale the process runs under.
// A host may run under a locale whose decimal point is a comma, and a comma
// separates the state's fields.

// The number strtod reads at the start of `text` (0 where there is none),
// and in `end`, if given, where the reading stopped.
double readDecimal (const char* text, const char** end = nullptr);

// A finite number filling the whole text; none for an empty text, trailing
// characters, infinities or NaN.
std::optional<double> wholeFiniteDecimal (const std::string& text);
