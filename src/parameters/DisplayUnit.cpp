#include "DisplayUnit.h"

#include <cmath>

std::string DisplayUnit::textFor (double plain) const
{
    // Rounding to an integer first keeps a value just below zero from
    // reading as "-0".
    const long whole = std::lround (plain * scale);
    const char* sign = showsPlus && whole > 0 ? "+" : "";
    return sign + std::to_string (whole) + " " + name;
}
