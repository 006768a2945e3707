/*
 * Tests a low-pass band-limit filter that is designed from a cutoff taken as a fraction of the
 * sample rate and runs as a chain of four second-order sections. It checks the section
 * coefficients at two cutoffs, and that equal normalised cutoffs at different rates give equal
 * sections. It checks that reconfiguring builds the prototype only once, and that the magnitude
 * response meets an elliptic mask over several cutoffs. The helpers design at 48000 Hz and read
 * the gain in dB from the chain's response at a normalised frequency.
 */
#include "FilterTestSupport.h"

#include "filters/BandLimitLowPass.h"
#include "filters/Pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <type_traits>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

// fc is cycles per sample, so 0.25 asks for 12000 Hz at 48000 Hz.
BandLimitLowPass designedAt (double fc)
{
    BandLimitLowPass filter;
    filter.configure (sampleRate, fc * sampleRate);
    return filter;
}

// f is normalised like fc, so 0.5 is Nyquist; the gain is 20·log10 of the response's magnitude.
double gainDb (const BandLimitLowPass& filter, double f)
{
    return 20.0 * std::log10 (std::abs (filter.chain.responseAt (f)));
}
}

static_assert (std::is_trivially_copyable_v<BandLimitLowPass>, "the filter must hold no heap storage");

TEST (BandLimitLowPass, SectionsAtAQuarterOfTheSampleRate)
{
    const BandLimitLowPass filter = designedAt (0.25);
    ASSERT_EQ (filter.chain.sectionCount, 4);
    expectSection (filter.chain.sections[0], 0.0116512269, 0.9485346316, 0.0276160213, 0.0149170844, 0.0149170844);
    expectSection (filter.chain.sections[1], -0.1525082670, 0.8149106904, 1.1451513707, 1.0, 1.0);
    expectSection (filter.chain.sections[2], -0.5225151453, 0.5901916613, 0.6540508709, 1.0, 1.0);
    expectSection (filter.chain.sections[3], -0.9747094184, 0.3296271130, 0.4589997877, 1.0, 1.0);
}

TEST (BandLimitLowPass, FirstSectionAtUnityRatio)
{
    const BandLimitLowPass filter = designedAt (0.49);
    expectSection (filter.chain.sections[0], 1.9928149595, 0.9967082139, 1.6389350393, 0.8195300172, 0.8195300172);
}

// 11025/44100 and 24000/96000 are both 0.25, so the sections must match.
TEST (BandLimitLowPass, DesignDependsOnlyOnTheNormalisedCutoff)
{
    BandLimitLowPass at44k;
    BandLimitLowPass at96k;
    at44k.configure (44100.0, 11025.0);
    at96k.configure (96000.0, 24000.0);
    for (int i = 0; i < 4; ++i)
        expectSameSection (at44k.chain.sections[i], at96k.chain.sections[i]);
}

// A buildCount still at 1 after a second configure with the same cutoff shows the prototype was
// not rebuilt.
TEST (BandLimitLowPass, SameCutoffTwiceIsBitIdenticalWithoutRebuild)
{
    BandLimitLowPass filter = designedAt (0.3);
    const SectionChain<4> first = filter.chain;
    filter.configure (sampleRate, 0.3 * sampleRate);

    EXPECT_EQ (filter.prototype.buildCount, 1);
    EXPECT_EQ (filter.chain.sectionCount, first.sectionCount);
    for (int i = 0; i < 4; ++i)
        expectSameSection (filter.chain.sections[i], first.sections[i]);
}

// Moving from 0.49 to 0.2 must give the sections of a fresh 0.2 design while keeping the one
// prototype build.
TEST (BandLimitLowPass, RedesignReusesThePrototype)
{
    BandLimitLowPass filter = designedAt (0.49);
    filter.configure (sampleRate, 0.2 * sampleRate);

    EXPECT_EQ (filter.prototype.buildCount, 1);
    expectSameSection (filter.chain.sections[0], designedAt (0.2).chain.sections[0]);
}

namespace
{
struct ResponseCase
{
    const char* name;
    double fc;
};

std::ostream& operator<< (std::ostream& out, const ResponseCase& c) { return out << c.name << " fc = " << c.fc; }

class BandLimitResponse : public ::testing::TestWithParam<ResponseCase>
{
};
}

// Dense grids over the passband and from the stopband edge to Nyquist.
TEST_P (BandLimitResponse, MeetsTheEllipticMask)
{
    const double fc = GetParam().fc;
    const BandLimitLowPass filter = designedAt (fc);
    constexpr int gridPoints = 8000;
    constexpr double tolerance = 1e-6;

    // The passband ripples between 0 and -0.4 dB and touches -0.4 dB both at DC and at the cutoff.
    EXPECT_NEAR (gainDb (filter, 0.0), -0.4, tolerance);
    EXPECT_NEAR (gainDb (filter, fc), -0.4, tolerance);
    for (int i = 0; i <= gridPoints; ++i)
    {
        const double f = fc * i / gridPoints;
        const double db = gainDb (filter, f);
        ASSERT_GE (db, -0.4 - tolerance) << "f = " << f;
        ASSERT_LE (db, tolerance) << "f = " << f;
    }

    // The stopband edge maps the cutoff through tan and atan: selectivity ≈ 1.2489, so fc = 0.25
    // gives atan(1.2489)/π ≈ 0.285.
    const double selectivity = 5.0 * std::exp (-3.0) + 1.0;
    const double stopbandEdge = std::atan (selectivity * std::tan (pi * fc)) / pi;
    for (int i = 0; i <= gridPoints; ++i)
    {
        const double f = stopbandEdge + (0.5 - stopbandEdge) * i / gridPoints;
        // From that edge to Nyquist the gain must stay at or below -73.47 dB.
        ASSERT_LE (gainDb (filter, f), -73.47) << "f = " << f;
    }
}

// The cutoffs span 0.49 down to 0.5/2.7 ≈ 0.185; fifthUp is 0.5/2^(7/12) ≈ 0.334.
INSTANTIATE_TEST_SUITE_P (Cutoffs, BandLimitResponse,
                          ::testing::Values (ResponseCase { "unityRatio", 0.49 },
                                             ResponseCase { "quarter", 0.25 },
                                             ResponseCase { "fifthUp", 0.5 / std::pow (2.0, 7.0 / 12.0) },
                                             ResponseCase { "octaveDown", 0.49 * 0.5 },
                                             ResponseCase { "lowestRatio", 0.49 * 0.42 },
                                             ResponseCase { "highestRatio", 0.5 / 2.7 }),
                          [] (const ::testing::TestParamInfo<ResponseCase>& info) { return info.param.name; });
