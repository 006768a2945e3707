#pragma once

#include <cstdint>

// Delay values of one direct-form II section: its internal node one and two samples back.
struct SectionMemory
{
    double w1 = 0.0;
    double w2 = 0.0;
};

// Running state of a chain. The alternator's sign flips every sample; the
// offset it adds keeps the recursions out of denormal range in silence. It
// lives as long as its filter: designs never reset it.
template <int32_t Capacity>
struct ChainState
{
    double alternator = 1e-8;
    SectionMemory memories[Capacity] {};
};
