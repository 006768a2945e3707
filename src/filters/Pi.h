#pragma once

// Written out rather than taken from M_PI, which not every platform's <cmath> defines.
inline constexpr double pi = 3.14159265358979323846;
