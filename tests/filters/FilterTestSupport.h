#pragma once

#include "filters/ChainState.h"
#include "filters/FilterSection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

// Agreement to eight significant digits with a value quoted to ten.
inline void expectEightDigits (double actual, double expected)
{
    EXPECT_NEAR (actual, expected, 1e-8 * std::abs (expected) + 1e-12);
}

// a0, a1, a2, b1, b2, b0 as quoted: (a1, a2; b1, b2, b0).
inline void expectSection (const FilterSection& s, double a1, double a2, double b1, double b2, double b0)
{
    EXPECT_EQ (s.a0, 1.0);
    expectEightDigits (s.a1, a1);
    expectEightDigits (s.a2, a2);
    expectEightDigits (s.b1, b1);
    expectEightDigits (s.b2, b2);
    expectEightDigits (s.b0, b0);
}

inline void expectSameSection (const FilterSection& a, const FilterSection& b)
{
    EXPECT_EQ (a.a0, b.a0);
    EXPECT_EQ (a.a1, b.a1);
    EXPECT_EQ (a.a2, b.a2);
    EXPECT_EQ (a.b1, b.b1);
    EXPECT_EQ (a.b2, b.b2);
    EXPECT_EQ (a.b0, b.b0);
}

template <int32_t Capacity>
void expectSameState (const ChainState<Capacity>& a, const ChainState<Capacity>& b)
{
    EXPECT_EQ (a.alternator, b.alternator);
    for (int32_t i = 0; i < Capacity; ++i)
    {
        EXPECT_EQ (a.memories[i].w1, b.memories[i].w1) << "section " << i;
        EXPECT_EQ (a.memories[i].w2, b.memories[i].w2) << "section " << i;
    }
}

template <int32_t Capacity>
bool hasSubnormalMemory (const ChainState<Capacity>& state)
{
    for (const SectionMemory& m : state.memories)
        if (std::fpclassify (m.w1) == FP_SUBNORMAL || std::fpclassify (m.w2) == FP_SUBNORMAL)
            return true;
    return false;
}

// A low tone plus one near Nyquist, so both ends of a filter's band are exercised.
inline std::vector<double> testSignal (int n)
{
    std::vector<double> samples (static_cast<size_t> (n));
    for (int i = 0; i < n; ++i)
        samples[static_cast<size_t> (i)] = std::sin (0.37 * i) + 0.25 * std::cos (2.9 * i);
    return samples;
}
