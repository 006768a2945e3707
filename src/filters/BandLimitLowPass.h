#pragma once

#include <cstdint>

// 8th-order elliptic low-pass that band-limits each segment before resampling.
class BandLimitLowPass
{
public:
    void configure (double sampleRate, double cutoffHz);
    void filterInPlace (int32_t count, double* samples);
};
