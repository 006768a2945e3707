/*
 * Reads decimals with strtod_l under a C locale created on first use, so a comma decimal point in
 * the process locale changes nothing.
 */
#include "DecimalText.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace
{
locale_t cLocale()
{
    static const locale_t locale = newlocale (LC_ALL_MASK, "C", (locale_t) 0);
    return locale;
}
} // namespace

double readDecimal (const char* text, const char** end)
{
    char* stop = nullptr;
    const double value = strtod_l (text, &stop, cLocale());
    if (end != nullptr)
        *end = stop;
    return value;
}

std::optional<double> wholeFiniteDecimal (const std::string& text)
{
    const char* end = nullptr;
    const double value = readDecimal (text.c_str(), &end);
    // An empty text stops reading at its own terminator, so only the empty test rejects it; "1.5x"
    // stops at the x and is rejected.
    if (text.empty() || *end != '\0' || ! std::isfinite (value))
        return std::nullopt;
    return value;
}
