/*
 * Turns each pole/zero group into one section whose denominator coefficients are normalised by a0
 * = 1, evaluates the series response on the unit circle, and scales the gain. A pair of roots r1,
 * r2 gives coefficients from (1 - r1 z^-1)(1 - r2 z^-1). A single group gives a first-order
 * section instead.
 */
#include "SectionChain.h"

#include "ComplexDivision.h"
#include "Pi.h"

#include <cmath>

namespace
{
// (c1, c2) of 1 + c1 z^-1 + c2 z^-2 for a pair of roots. Poles and zeros add
// the squares of a complex root in opposite orders, which shows in the last bit.
struct RootPair
{
    double c1;
    double c2;
};

RootPair polesToCoefficients (std::complex<double> p1, std::complex<double> p2)
{
    // Complex root p: c1 = -2 Re p and c2 = |p|^2, e.g. p = 0.5 + 0.5i gives 1 - z^-1 + 0.5 z^-2;
    // a real pair uses the sum and product instead.
    if (p1.imag() != 0.0)
        return { -2.0 * p1.real(), p1.imag() * p1.imag() + p1.real() * p1.real() };
    return { -(p2.real() + p1.real()), p2.real() * p1.real() };
}

RootPair zerosToCoefficients (std::complex<double> z1, std::complex<double> z2)
{
    if (z1.imag() != 0.0)
        return { -2.0 * z1.real(), z1.real() * z1.real() + z1.imag() * z1.imag() };
    return { -(z2.real() + z1.real()), z2.real() * z1.real() };
}

bool isSingle (const PoleZeroGroup& group)
{
    const std::complex<double> origin {};
    return group.pole2 == origin && group.zero2 == origin;
}
}

FilterSection sectionFromGroup (const PoleZeroGroup& group)
{
    FilterSection section;
    section.a0 = 1.0;
    // A group is single only when both its second pole and its second zero are at the origin.
    if (isSingle (group))
    {
        // First-order: denominator 1 - p z^-1 and numerator -z0 + z^-1, both read from the real
        // parts; a zero at z = 1 gives -1 + z^-1.
        section.a1 = -group.pole1.real();
        section.b0 = -group.zero1.real();
        section.b1 = 1.0;
        return section;
    }

    const RootPair poles = polesToCoefficients (group.pole1, group.pole2);
    const RootPair zeros = zerosToCoefficients (group.zero1, group.zero2);
    section.a1 = poles.c1;
    section.a2 = poles.c2;
    section.b0 = 1.0;
    section.b1 = zeros.c1;
    section.b2 = zeros.c2;
    return section;
}

std::complex<double> chainResponse (const FilterSection* sections, int32_t count, double f)
{
    const double w = 2.0 * pi * f;
    // z1 = e^(-jw) and z2 = e^(-2jw); at f = 0.5 they are -1 and 1.
    const std::complex<double> z1 { std::cos (-w), std::sin (-w) };
    const std::complex<double> z2 { std::cos (-2.0 * w), std::sin (-2.0 * w) };

    std::complex<double> numerator = 1.0;
    std::complex<double> denominator = 1.0;
    for (int32_t i = 0; i < count; ++i)
    {
        const FilterSection& s = sections[i];
        // Each section contributes its numerator and denominator divided by its a0; the two
        // products are divided once at the end.
        numerator *= s.b0 / s.a0 + s.b1 / s.a0 * z1 + s.b2 / s.a0 * z2;
        denominator *= 1.0 + s.a1 / s.a0 * z1 + s.a2 / s.a0 * z2;
    }
    return divide (numerator, denominator);
}

void normaliseGain (FilterSection* sections, int32_t count, double referenceFrequency, double referenceGain)
{
    // referenceFrequency is in radians per sample, so it is divided by 2 pi to get the cycles per
    // sample that chainResponse takes; pi becomes 0.5.
    const std::complex<double> response = chainResponse (sections, count, referenceFrequency / (2.0 * pi));
    const double scale = referenceGain / std::abs (response);
    // Scaling only the first section's numerator scales the whole product by the same factor, e.g.
    // a response of magnitude 2 with referenceGain 1 halves b0, b1 and b2.
    sections[0].b0 *= scale;
    sections[0].b1 *= scale;
    sections[0].b2 *= scale;
}
