/*
 * Fits a parabola through a minimum and its two neighbours and returns the vertex's position; an
 * index at either end comes back unchanged.
 */
#include "MinimumInterpolation.h"

double interpolateMinimum (const double* values, uint64_t count, uint64_t index)
{
    if (index == 0 || index == count - 1)
        return static_cast<double> (index);
    if (index + 1 >= count)
        return static_cast<double> (values[index - 1] < values[index] ? index - 1 : index);

    const double s0 = values[index - 1];
    const double s1 = values[index];
    const double s2 = values[index + 1];
    return static_cast<double> (index) + 0.5 * (s0 - s2) / (s0 - 2.0 * s1 + s2);
}
