/*
 * Holds the equal-tempered ratio table and the harmony table, and derives fixed-interval ratios
 * from the former.
 */
#include "RatioTables.h"

#include <cstddef>

const std::array<double, 12>& semitoneRatios()
{
    static constexpr std::array<double, 12> ratios {
        1.0594630943593, 1.1224620483094, 1.1892071150027, 1.2599210498949,
        1.33483985417, 1.4142135623731, 1.4983070768767, 1.5874010519682,
        1.6817928305074, 1.7817974362807, 1.8877486253634, 2.0
    };
    return ratios;
}

const std::array<std::array<int32_t, 12>, 6>& harmonyTable()
{
    static constexpr std::array<std::array<int32_t, 12>, 6> table { {
        { 1, 1, 2, 1, 1, 1, 1, 2, 1, 1, 1, 1 },
        { 2, 2, 2, 3, 3, 2, 2, 2, 3, 3, 3, 3 },
        { 4, 4, 4, 4, 4, 4, 4, 4, 3, 3, 3, 3 },
        { 6, 6, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6 },
        { 7, 7, 7, 8, 8, 8, 8, 7, 8, 8, 8, 8 },
        { 9, 9, 9, 10, 10, 9, 9, 9, 10, 10, 9, 9 },
    } };
    return table;
}

double fixedRatio (int semitones)
{
    if (semitones == 0)
        return 1.0;
    // Seven semitones read entry 6, 1.4983, and twelve read entry 11, 2.0.
    if (semitones > 0)
        return semitoneRatios()[static_cast<size_t> ((semitones - 1) % 12)];
    // Downward intervals take the reciprocal of the upward ratio, so -12 gives 0.5.
    return 1.0 / semitoneRatios()[static_cast<size_t> ((-semitones - 1) % 12)];
}
