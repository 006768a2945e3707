#pragma once

#include <cstdint>

// First-order 5 Hz high-pass ahead of the transient detector.
class TransientHighPass
{
public:
    void configure (double sampleRate);
    void filterInPlace (int32_t count, double* samples);
};
