#pragma once

#include "ChainState.h"
#include "FirstOrderPrototype.h"
#include "PoleZeroSet.h"
#include "SectionChain.h"

#include <cstdint>

// First-order 5 Hz high-pass ahead of the transient detector. Its gain at
// Nyquist is -1; the detector rectifies, so the inversion does not matter.
class TransientHighPass
{
public:
    void configure (double sampleRate);
    void filterInPlace (int32_t count, double* samples);

    SectionChain<1> chain;
    PoleZeroSet<1> digital;
    FirstOrderPrototype prototype;
    ChainState<1> state;
};
