#pragma once

#include <cstdint>

// Parabolic refinement of the minimum at index of values[0 .. count - 1].
// A flat neighbourhood gives an infinite or NaN position, which the
// detector reads as "no frequency".
double interpolateMinimum (const double* values, uint64_t count, uint64_t index);
