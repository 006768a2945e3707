#pragma once

#include <optional>
#include <string>

// A finite decimal number filling the whole text, as strtod reads it; none
// for an empty text, trailing characters, infinities or NaN.
std::optional<double> finiteNumber (const std::string& text);

// The shortest usual writing of a number for a message: 0.5, -1, 2.25.
std::string numberText (double value);
