/*
 * Splits the text at colons: one field is plain seconds that may not be negative, while two or
 * three fields need an all-digit first field of any length and later fields that sexagesimal
 * accepts, folded together in base 60.
 */
#include "TimeText.h"

#include "ListText.h"

#include "parameters/DecimalText.h"

#include <cctype>
#include <vector>

namespace
{
bool allDigits (const std::string& text)
{
    for (const char c : text)
        if (! std::isdigit ((unsigned char) c))
            return false;
    return ! text.empty();
}

// A field after a colon: two digits below 60, and for the seconds, any
// decimals after a point ("05", "30.25").
bool sexagesimal (const std::string& field, bool seconds)
{
    const auto point = field.find ('.');
    const bool decimalsFine = point == std::string::npos || (seconds && allDigits (field.substr (point + 1)));
    const std::string whole = field.substr (0, point);
    // Both strings are two characters, so comparing them as text matches numeric order: "59"
    // passes, "60" fails.
    return decimalsFine && whole.size() == 2 && allDigits (whole) && whole < "60";
}
} // namespace

std::optional<double> secondsFromTimeText (const std::string& text)
{
    const auto fields = splitText (text, ':');
    if (fields.size() == 1)
    {
        const auto seconds = wholeFiniteDecimal (text);
        return seconds && *seconds >= 0.0 ? seconds : std::nullopt;
    }
    // Requiring digits only here refuses "-1:30" and "1.5:00"; a decimal point is allowed only in
    // the last field.
    if (fields.size() > 3 || ! allDigits (fields.front()))
        return std::nullopt;
    double seconds = 0.0;
    for (size_t i = 0; i < fields.size(); ++i)
    {
        if (i > 0 && ! sexagesimal (fields[i], i + 1 == fields.size()))
            return std::nullopt;
        // "1:02:30.5" gives 1, then 1 * 60 + 2 = 62, then 62 * 60 + 30.5 = 3750.5; each field has
        // been checked by this point.
        seconds = seconds * 60.0 + *wholeFiniteDecimal (fields[i]);
    }
    return seconds;
}
