// The state blob: the eight normalised values as comma-separated decimals.

#include "DecimalText.h"
#include "ParameterModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace
{
// atof's reading of a field, except that NaN counts as no number at all: a
// NaN would survive clamping and reach every output sample through "Blend".
double parseField (const char* field)
{
    const double value = readDecimal (field);
    return std::isnan (value) ? 0.0 : value;
}

void appendFixed3 (std::string& text, float value)
{
    char digits[64];
    const auto result = std::to_chars (digits, digits + sizeof (digits), (double) value,
                                       std::chars_format::fixed, 3);
    text.append (digits, result.ptr);
}
} // namespace

std::string ParameterModel::writeState() const
{
    std::string text;
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        if (i > 0)
            text += ',';
        appendFixed3 (text, (float) parameters[i]->normalised.load());
    }
    return text;
}

// The text must be NUL-terminated at or after `length`; no search passes a NUL.
void ParameterModel::readState (const char* text, int length)
{
    int position = 0;
    for (size_t field = 0;; ++field)
    {
        const char* comma = std::strchr (text + position, ',');

        if (field < parameters.size())
        {
            auto& p = *parameters[field];
            const double normalised = std::clamp (parseField (text + position), 0.0, 1.0);
            const double plain = plainFor (p, normalised);
            p.normalised.store (normalised);
            p.plain.store (plain);
            if (p.kind == ParameterKind::Choice)
                p.choiceIndex.store ((int) (plain + 0.5));
        }

        if (comma == nullptr || comma - text >= length - 1)
            return;
        position = (int) (comma - text) + 1;
    }
}
