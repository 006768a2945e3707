#pragma once

#include "ChainState.h"
#include "EllipticPrototype.h"
#include "PoleZeroSet.h"
#include "SectionChain.h"

#include <cstdint>

// 8th-order elliptic low-pass that band-limits each segment before resampling.
// Everything is held inline, so a redesign on the audio thread allocates nothing.
class BandLimitLowPass
{
public:
    // Redesigns for cutoffHz / sampleRate (0 < fc < 0.5), keeping the running state.
    void configure (double sampleRate, double cutoffHz);
    void filterInPlace (int32_t count, double* samples);

    SectionChain<4> chain;
    PoleZeroSet<8> digital;
    EllipticPrototype prototype;
    ChainState<4> state;
};
