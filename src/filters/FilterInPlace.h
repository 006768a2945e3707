#pragma once

#include "ChainState.h"
#include "SectionChain.h"

#include <cstdint>

// One direct-form II step; offset is the alternator for the first section, 0 for the rest.
inline double runSection (const FilterSection& s, SectionMemory& m, double x, double offset)
{
    const double w = x - s.a1 * m.w1 - s.a2 * m.w2 + offset;
    const double y = s.b1 * m.w1 + s.b0 * w + s.b2 * m.w2;
    m.w2 = m.w1;
    m.w1 = w;
    return y;
}

// Runs the whole cascade on one sample before reading the next. The first
// section always runs, even in a chain with no sections in use.
template <int32_t Capacity>
void filterInPlace (const SectionChain<Capacity>& chain, ChainState<Capacity>& state, int32_t count, double* samples)
{
    for (int32_t i = 0; i < count; ++i)
    {
        state.alternator = -state.alternator;
        double y = runSection (chain.sections[0], state.memories[0], samples[i], state.alternator);
        for (int32_t k = 1; k < chain.sectionCount; ++k)
            y = runSection (chain.sections[k], state.memories[k], y, 0.0);
        samples[i] = y;
    }
}
