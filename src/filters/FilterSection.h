#pragma once

// One second-order section: denominator a0 + a1 z^-1 + a2 z^-2 (a0 is always 1
// and never read by the runtime), numerator b0 + b1 z^-1 + b2 z^-2.
struct FilterSection
{
    double a0 = 0.0;
    double a1 = 0.0;
    double a2 = 0.0;
    double b1 = 0.0;
    double b2 = 0.0;
    double b0 = 0.0;
};
