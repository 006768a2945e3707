/*
 * Reads a number, takes the text after it as a unit, and matches that unit against the parameter's
 * unit name and the short forms listed for that name, both passed through normaliseChoiceText. A
 * match divides the number by the unit's scale to give the plain value; unitSpellings lists the
 * same spellings for messages.
 */
#include "UnitText.h"

#include "ChoiceMatching.h"

#include "parameters/DecimalText.h"

#include <cmath>
#include <vector>

namespace
{
// The shorter ways people write a display unit, by the unit's own name.
struct UnitShortForms
{
    const char* unit;
    std::vector<const char*> forms;
};
// Looked up by the unit's name, compared after normaliseChoiceText on both sides.
const UnitShortForms shortForms[] = {
    { "% wet", { "%", "percent" } },
    { "cents", { "c", "ct", "cent" } },
};

std::vector<std::string> spellingsOf (const DisplayUnit& unit)
{
    std::vector<std::string> spellings { unit.name };
    for (const auto& entry : shortForms)
        if (normaliseChoiceText (entry.unit) == normaliseChoiceText (unit.name))
            spellings.insert (spellings.end(), entry.forms.begin(), entry.forms.end());
    return spellings;
}
} // namespace

std::optional<double> plainFromUnitText (const PluginParameter& parameter, const std::string& text)
{
    const char* end = nullptr;
    const double number = readDecimal (text.c_str(), &end);
    const std::string unit = normaliseChoiceText (end);
    // Refuses text where no number was read (end did not move), no unit follows, the number is
    // infinite or not a number, or a zero scale would divide by zero.
    if (end == text.c_str() || unit.empty() || ! std::isfinite (number) || parameter.unit.scale == 0.0)
        return std::nullopt;
    for (const auto& spelling : spellingsOf (parameter.unit))
        if (unit == normaliseChoiceText (spelling))
            return number / parameter.unit.scale;
    return std::nullopt;
}

std::string unitSpellings (const DisplayUnit& unit)
{
    const auto spellings = spellingsOf (unit);
    std::string text = spellings.front();
    for (size_t i = 1; i < spellings.size(); ++i)
        text += (i == 1 ? " (" : ", ") + spellings[i];
    return spellings.size() > 1 ? text + ")" : text;
}
