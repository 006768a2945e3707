/*
 * Divides complex numbers by Smith's method, scaling by the ratio of the divisor's smaller part to
 * its larger so its squared magnitude is never formed.
 */
#include "ComplexDivision.h"

#include <cmath>

std::complex<double> divide (std::complex<double> numerator, std::complex<double> denominator)
{
    const double a = numerator.real();
    const double b = numerator.imag();
    const double c = denominator.real();
    const double d = denominator.imag();

    if (std::abs (c) >= std::abs (d))
    {
        const double r = d / c;
        const double t = c + d * r;
        return { (a + b * r) / t, (b - a * r) / t };
    }

    const double r = c / d;
    const double t = c * r + d;
    return { (a * r + b) / t, (b * r - a) / t };
}
