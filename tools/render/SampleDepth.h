#pragma once

// How samples are stored: 16, 24 or 32 bits, integer or (at 32 bits)
// floating point.
struct SampleDepth
{
    int bits = 32;
    bool floatingPoint = true;
};
