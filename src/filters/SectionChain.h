#pragma once

#include "FilterSection.h"
#include "PoleZeroSet.h"

#include <complex>
#include <cstdint>

// Section i realised from group i: a single group gives a first-order
// section, a pair gives a biquad with a0 = b0 = 1. Gain is left unnormalised.
FilterSection sectionFromGroup (const PoleZeroGroup& group);

// Complex response of count sections in series at f cycles per sample.
std::complex<double> chainResponse (const FilterSection* sections, int32_t count, double f);

// Scales the first section's feed-forward coefficients so that the chain's
// magnitude at referenceFrequency (radians per sample) is referenceGain.
void normaliseGain (FilterSection* sections, int32_t count, double referenceFrequency, double referenceGain);

// Second-order sections in series, stored inline.
template <int32_t Capacity>
struct SectionChain
{
    static constexpr int32_t capacity = Capacity;

    int32_t sectionCount = 0;
    FilterSection sections[Capacity] {};

    template <int32_t PoleCapacity>
    void assign (const PoleZeroSet<PoleCapacity>& digital)
    {
        static_assert ((PoleCapacity + 1) / 2 <= Capacity, "the set has more groups than the chain has sections");
        sectionCount = (digital.poleCount + 1) / 2;
        for (int32_t i = 0; i < sectionCount; ++i)
            sections[i] = sectionFromGroup (digital.groups[i]);
        normaliseGain (sections, sectionCount, digital.referenceFrequency, digital.referenceGain);
    }

    std::complex<double> responseAt (double f) const { return chainResponse (sections, sectionCount, f); }
};
