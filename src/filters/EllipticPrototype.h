#pragma once

#include "PoleZeroSet.h"

#include <cstdint>

// Analog 8th-order elliptic low-pass with its passband edge at 1 rad/s: four
// conjugate pole pairs and four conjugate pairs of zeros on the imaginary
// axis. Building is costly (elliptic integrals, series, root finding), so the
// result is cached and a repeated build with the same values returns at once.
struct EllipticPrototype
{
    static constexpr int32_t order = 8;
    static constexpr int32_t zeroCount = order / 2;

    PoleZeroSet<order> set;
    int32_t builtOrder = -1;
    double builtRipple = 0.0;
    double builtSteepness = 0.0;
    double integralK = 0.0;
    double integralKPrime = 0.0;
    double epsilon = 0.0;
    double zeroFrequencies[zeroCount] {};
    // Root-finding iterations per extracted quadratic of the last build.
    int32_t bairstowSteps[zeroCount - 1] {};
    // Number of builds that did the work, as opposed to cache hits.
    int32_t buildCount = 0;

    // passbandRippleDb: ripple in dB; steepness sets the stopband-to-passband
    // edge ratio 5 exp(steepness - 1) + 1.
    void build (double passbandRippleDb, double steepness);
};
