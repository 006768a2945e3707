/*
 * Pins the one-section high-pass configured at 44100 Hz to quoted coefficients, checks that its
 * response is zero at DC and -1 at Nyquist, and checks that configuring again at the same rate
 * reproduces every coefficient exactly.
 */
#include "FilterTestSupport.h"

#include "filters/TransientHighPass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>
#include <vector>

static_assert (std::is_trivially_copyable_v<TransientHighPass>, "the filter must hold no heap storage");

TEST (TransientHighPass, CoefficientsAt44100)
{
    TransientHighPass filter;
    filter.configure (44100.0);
    ASSERT_EQ (filter.chain.sectionCount, 1);
    // The quoted b1 and b0 are equal and opposite, so b0 + b1 = 0 puts the zero exactly at DC.
    expectSection (filter.chain.sections[0], -0.9992878743, 0.0, 0.9996439372, 0.0, -0.9996439372);
}

TEST (TransientHighPass, BlocksDcAndInvertsAtNyquist)
{
    TransientHighPass filter;
    filter.configure (44100.0);
    EXPECT_NEAR (std::abs (filter.chain.responseAt (0.0)), 0.0, 1e-15);
    // 0.5 cycles per sample is Nyquist on responseAt's scale.
    const std::complex<double> nyquist = filter.chain.responseAt (0.5);
    EXPECT_NEAR (nyquist.real(), -1.0, 1e-12);
    EXPECT_NEAR (nyquist.imag(), 0.0, 1e-12);
}

TEST (TransientHighPass, ReconfiguringGivesTheSameCoefficients)
{
    TransientHighPass filter;
    filter.configure (48000.0);
    // A whole copy keeps the first design, so the comparison below can be exact.
    const TransientHighPass before = filter;

    filter.configure (48000.0);

    expectSameSection (filter.chain.sections[0], before.chain.sections[0]);
}
