/*
 * Tests how SectionChain::assign turns pole-zero groups into second-order or first-order sections,
 * and how responseAt evaluates the chain at a frequency given in cycles per sample. It also tests
 * the transforms from an analog set to digital low-pass and high-pass sets. Poles set a1 and a2
 * directly, while zeros are checked as numerator ratios because the gain is folded into the b
 * coefficients.
 */
#include "FilterTestSupport.h"

#include "filters/FirstOrderPrototype.h"
#include "filters/FrequencyTransforms.h"
#include "filters/Pi.h"
#include "filters/SectionChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

TEST (SectionChain, SingleGroupGivesAFirstOrderSection)
{
    PoleZeroSet<1> set;
    // One real pole 0.5 gives a1 = -0.5 with a2 and b2 zero, and the response at DC must have the
    // set's reference gain of 3 as its magnitude.
    set.addSingle ({ 0.5, 0.0 }, { -0.25, 0.0 });
    set.referenceGain = 3.0;
    SectionChain<1> chain;
    chain.assign (set);

    ASSERT_EQ (chain.sectionCount, 1);
    const FilterSection& s = chain.sections[0];
    EXPECT_EQ (s.a1, -0.5);
    EXPECT_EQ (s.a2, 0.0);
    EXPECT_EQ (s.b2, 0.0);
    EXPECT_DOUBLE_EQ (s.b0 / s.b1, 0.25);
    EXPECT_DOUBLE_EQ (std::abs (chain.responseAt (0.0)), 3.0);
}

// Two real poles and two real zeros stored as one pair: sum and product form.
TEST (SectionChain, RealPairUsesSumAndProduct)
{
    PoleZeroSet<2> set;
    set.groups[0] = { { 0.5, 0.0 }, { -0.3, 0.0 }, { 0.9, 0.0 }, { -0.7, 0.0 } };
    set.poleCount = 2;
    set.referenceFrequency = pi / 2.0;
    SectionChain<1> chain;
    chain.assign (set);

    const FilterSection& s = chain.sections[0];
    // Poles 0.5 and -0.3 have sum 0.2 and product -0.15, giving a1 = -0.2 and a2 = -0.15; zeros
    // 0.9 and -0.7 likewise give -0.2 and -0.63.
    EXPECT_DOUBLE_EQ (s.a1, -0.2);
    EXPECT_DOUBLE_EQ (s.a2, -0.15);
    EXPECT_DOUBLE_EQ (s.b1 / s.b0, -0.2);
    EXPECT_DOUBLE_EQ (s.b2 / s.b0, -0.63);
    // 0.25 cycles per sample is the reference frequency pi/2 in radians, where the magnitude must
    // come out as 1.
    EXPECT_DOUBLE_EQ (std::abs (chain.responseAt (0.25)), 1.0);
}

TEST (SectionChain, ConjugatePairUsesRadiusAndRealPart)
{
    PoleZeroSet<2> set;
    set.addConjugateGroup ({ 0.6, 0.3 }, { -0.5, 0.5 });
    SectionChain<1> chain;
    chain.assign (set);

    const FilterSection& s = chain.sections[0];
    // Pole 0.6+0.3i gives a1 = -2*0.6 = -1.2 and a2 = 0.36+0.09 = 0.45; zero -0.5+0.5i gives 1.0
    // and 0.25+0.25 = 0.5.
    EXPECT_DOUBLE_EQ (s.a1, -1.2);
    EXPECT_DOUBLE_EQ (s.a2, 0.45);
    EXPECT_DOUBLE_EQ (s.b1 / s.b0, 1.0);
    EXPECT_DOUBLE_EQ (s.b2 / s.b0, 0.5);
}

TEST (SectionChain, ResponseWithAZeroDenominatorIsNaN)
{
    // a1 = -1 puts the pole at z = 1, so the denominator at DC is 1 - 1 = 0 and both parts of the
    // response are NaN.
    const SectionChain<1> integrator { 1, { { 1.0, -1.0, 0.0, 0.0, 0.0, 1.0 } } };
    const std::complex<double> response = integrator.responseAt (0.0);
    EXPECT_TRUE (std::isnan (response.real()));
    EXPECT_TRUE (std::isnan (response.imag()));
}

// An odd pole count ends in a first-order section after a full-order pair.
TEST (FrequencyTransforms, LowPassOfAnOddSetEndsInASingleSection)
{
    PoleZeroSet<3> analog;
    analog.addConjugateGroup ({ -0.5, 0.8 }, { 0.0, 2.0 });
    // An infinite analog zero becomes z = -1, which shows up below as b0 = b1 = 1.
    analog.addSingle ({ -1.0, 0.0 }, { std::numeric_limits<double>::infinity(), 0.0 });
    PoleZeroSet<3> digital;
    toDigitalLowPass (0.1, digital, analog);
    SectionChain<2> chain;
    chain.assign (digital);

    ASSERT_EQ (chain.sectionCount, 2);
    const FilterSection& single = chain.sections[1];
    EXPECT_EQ (single.a2, 0.0);
    EXPECT_EQ (single.b2, 0.0);
    EXPECT_EQ (single.b0, 1.0);
    EXPECT_EQ (single.b1, 1.0);
    // With k = tan(pi * 0.1), the analog pole at -1 maps to z = (1 - k) / (1 + k), stored negated
    // in a1.
    const double k = std::tan (pi * 0.1);
    EXPECT_DOUBLE_EQ (single.a1, -(1.0 - k) / (1.0 + k));
    EXPECT_DOUBLE_EQ (std::abs (chain.responseAt (0.0)), 1.0);
}

TEST (FrequencyTransforms, HighPassMirrorsTheReferenceAndMapsInfinityToDc)
{
    FirstOrderPrototype prototype;
    prototype.build();
    PoleZeroSet<1> digital;
    toDigitalHighPass (0.01, digital, prototype.set);

    EXPECT_EQ (digital.poleCount, 1);
    // The reference moves from DC to pi (Nyquist), and the infinite zero lands on z = 1.
    EXPECT_EQ (digital.referenceFrequency, pi);
    EXPECT_EQ (digital.groups[0].zero1, std::complex<double> (1.0, 0.0));
    const double k = 1.0 / std::tan (pi * 0.01);
    EXPECT_DOUBLE_EQ (digital.groups[0].pole1.real(), (k - 1.0) / (k + 1.0));
    EXPECT_EQ (digital.groups[0].pole1.imag(), 0.0);
}
