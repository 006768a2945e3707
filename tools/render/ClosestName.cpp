/*
 * Finds the candidate nearest to a mistyped name by edit distance, and accepts it only within a
 * slip allowance that depends on the candidate's length.
 */
#include "ClosestName.h"

#include <algorithm>

namespace
{
size_t editDistance (const std::string& a, const std::string& b)
{
    // Two rows of the table are enough: row i holds the distance from a's first i letters to each
    // start of b.
    std::vector<size_t> previous (b.size() + 1), current (b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
    {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
            current[j] = std::min ({ previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1) });
        std::swap (previous, current);
    }
    return previous[b.size()];
}

// Two slips in a long name, one in a short one.
size_t slipsAllowed (const std::string& name)
{
    return name.size() >= 5 ? 2 : 1;
}
} // namespace

std::optional<std::string> closestName (const std::string& given, const std::vector<std::string>& names)
{
    std::optional<std::string> closest;
    size_t closestDistance = 0;
    for (const auto& name : names)
    {
        const size_t distance = editDistance (given, name);
        // The strict less-than keeps the earliest of equally near names; "stero" is one step from
        // "stereo", within the two slips a six-letter name allows.
        if (distance <= slipsAllowed (name) && (! closest || distance < closestDistance))
        {
            closest = name;
            closestDistance = distance;
        }
    }
    return closest;
}
