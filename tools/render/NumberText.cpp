#include "NumberText.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

std::optional<double> finiteNumber (const std::string& text)
{
    char* end = nullptr;
    const double value = std::strtod (text.c_str(), &end);
    if (text.empty() || *end != '\0' || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

std::string numberText (double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}
