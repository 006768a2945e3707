/*
 * Checks the elliptic prototype built with 0.4 and -2.0 in SetUp, which runs before every fixture
 * test. The tests compare the resulting pole-zero groups, the reference point, the Bairstow step
 * count of each factorisation and the rebuild counting against quoted values. A
 * default-constructed prototype is checked on its own for its unbuilt values.
 */
#include "filters/EllipticPrototype.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace
{
// Only the upper member of each conjugate pair is quoted, and the zero is one double because the
// tests require each zero to lie on the imaginary axis with a real part of exactly 0.
struct PrototypeGroup
{
    std::complex<double> pole;
    double zero;
};

// Quoted to seven decimals, in the order the factorisation finds them.
constexpr PrototypeGroup expectedGroups[] = {
    { { -0.0265712, 1.0056465 }, 5.0892117 },
    { { -0.0940772, 0.9143936 }, 1.9181217 },
    { { -0.1939731, 0.6839108 }, 1.4042366 },
    { { -0.2909180, 0.2634167 }, 1.2632168 },
};

class EllipticPrototypeTest : public ::testing::Test
{
protected:
    // Each test body starts with one build already counted, which the rebuild test relies on when
    // it expects buildCount to stay at 1.
    void SetUp() override { prototype.build (0.4, -2.0); }

    EllipticPrototype prototype;
};
}

TEST_F (EllipticPrototypeTest, PolesAndZerosComeInGroupOrder)
{
    // Eight poles fill four conjugate groups, hence the loop bound of 4.
    ASSERT_EQ (prototype.set.poleCount, 8);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE (i);
        const PoleZeroGroup& group = prototype.set.groups[i];
        // The table is quoted to seven decimals, so 5e-8 is half a unit in the last quoted digit.
        EXPECT_NEAR (group.pole1.real(), expectedGroups[i].pole.real(), 5e-8);
        EXPECT_NEAR (group.pole1.imag(), expectedGroups[i].pole.imag(), 5e-8);
        EXPECT_EQ (group.pole2, std::conj (group.pole1));
        EXPECT_EQ (group.zero1.real(), 0.0);
        EXPECT_NEAR (group.zero1.imag(), expectedGroups[i].zero, 5e-8);
        EXPECT_EQ (group.zero2, std::conj (group.zero1));
    }
}

TEST_F (EllipticPrototypeTest, ReferenceIsTheBottomOfTheRippleAtDc)
{
    EXPECT_EQ (prototype.set.referenceFrequency, 0.0);
    EXPECT_NEAR (prototype.set.referenceGain, 0.9549925860, 1e-10);
}

TEST_F (EllipticPrototypeTest, FactorisationTakesFourFiveAndFourSteps)
{
    EXPECT_EQ (prototype.bairstowSteps[0], 4);
    EXPECT_EQ (prototype.bairstowSteps[1], 5);
    EXPECT_EQ (prototype.bairstowSteps[2], 4);
}

TEST_F (EllipticPrototypeTest, RebuildsOnlyWhenTheDesignValuesChange)
{
    EXPECT_EQ (prototype.builtOrder, 8);
    // Same values as SetUp, so no rebuild is counted; changing either argument afterwards counts
    // exactly one more.
    prototype.build (0.4, -2.0);
    EXPECT_EQ (prototype.buildCount, 1);

    prototype.build (0.5, -2.0);
    EXPECT_EQ (prototype.buildCount, 2);
    prototype.build (0.5, -1.0);
    EXPECT_EQ (prototype.buildCount, 3);
    EXPECT_EQ (prototype.set.poleCount, 8);
}

TEST (EllipticPrototype, StartsUnbuilt)
{
    const EllipticPrototype prototype;
    EXPECT_EQ (prototype.builtOrder, -1);
    EXPECT_EQ (prototype.set.poleCount, 0);
    EXPECT_EQ (prototype.set.referenceFrequency, 0.0);
    EXPECT_EQ (prototype.set.referenceGain, 1.0);
}
