// The state blob: the normalised values as comma-separated decimals, the
// first build's eight and "Formants" only when it keeps the formants, so that
// a setting every earlier build could hold is saved as those builds saved it.

#include "DecimalText.h"
#include "ParameterModel.h"
#include "ParameterTable.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>

namespace
{
bool isBlank (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A field's value when, blanks around it aside, it is one finite number in the
// C locale; a field a damaged blob garbled (empty, letters, trailing bytes,
// NaN, an infinity) has none, and its setting keeps the value it had.
std::optional<double> fieldValue (const char* begin, const char* end)
{
    while (begin < end && isBlank (*begin))
        ++begin;
    while (end > begin && isBlank (end[-1]))
        --end;
    return wholeFiniteDecimal (std::string (begin, end));
}

void appendFixed3 (std::string& text, float value)
{
    char digits[64];
    const auto result = std::to_chars (digits, digits + sizeof (digits), (double) value,
                                       std::chars_format::fixed, 3);
    text.append (digits, result.ptr);
}

bool formantsShifted (const std::vector<std::unique_ptr<PluginParameter>>& parameters)
{
    return parameters.size() > FormantsIndex
           && parameters[FormantsIndex]->choiceIndex.load() == formantschoice::shifted;
}

// "Formants" as the last field is left out while it shifts the formants.
size_t fieldsToWrite (const std::vector<std::unique_ptr<PluginParameter>>& parameters)
{
    const size_t count = parameters.size();
    if (count == parameterCount && formantsShifted (parameters))
        return count - 1;
    return count;
}

void store (PluginParameter& p, double normalised)
{
    const double plain = plainFor (p, normalised);
    p.normalised.store (normalised);
    p.plain.store (plain);
    if (p.kind == ParameterKind::Choice)
        p.choiceIndex.store ((int) (plain + 0.5));
}
} // namespace

std::string ParameterModel::writeState() const
{
    std::string text;
    const size_t count = fieldsToWrite (parameters);
    for (size_t i = 0; i < count; ++i)
    {
        if (i > 0)
            text += ',';
        appendFixed3 (text, (float) parameters[i]->normalised.load());
    }
    return text;
}

// The text must be NUL-terminated at or after `length`; no search passes a NUL.
// Exactly the first build's fields are a blob written without "Formants",
// which then shifts them as every such build did; a shorter blob changes only
// the parameters it has fields for, and a field that holds no number changes
// nothing, so an empty or damaged blob leaves the settings as they were.
void ParameterModel::readState (const char* text, int length)
{
    const size_t fields = readFields (text, length);
    if (fields == static_cast<size_t> (firstBuildParameterCount) && parameters.size() > FormantsIndex)
        store (*parameters[FormantsIndex], 0.0);
}

size_t ParameterModel::readFields (const char* text, int length)
{
    const char* const limit = text + std::max (length, 0);
    const char* position = text;
    for (size_t field = 0;; ++field)
    {
        const char* comma = std::strchr (position, ',');
        const char* fieldEnd = std::min (comma != nullptr ? comma : position + std::strlen (position), limit);
        fieldEnd = std::max (fieldEnd, position);

        if (field < parameters.size())
            if (const auto value = fieldValue (position, fieldEnd))
                store (*parameters[field], std::clamp (*value, 0.0, 1.0));

        if (comma == nullptr || comma - text >= length - 1)
            return field + 1;
        position = comma + 1;
    }
}
