/*
 * Maps analog s-plane values into the z-plane by the bilinear transform (1 + k s) / (1 - k s). An
 * analog zero at infinity lands at z = -1 for low-pass and at z = 1 for high-pass, which negates
 * the image.
 */
#include "FrequencyTransforms.h"

#include "ComplexDivision.h"

#include <cmath>

namespace
{
// Only the real part is tested, because the prototypes place their zeros at infinity on the real
// axis.
bool isInfinity (std::complex<double> s) { return std::isinf (s.real()); }

std::complex<double> bilinear (double k, std::complex<double> s)
{
    const std::complex<double> c = k * s;
    return divide (1.0 + c, 1.0 - c);
}
}

std::complex<double> lowPassImage (double k, std::complex<double> s)
{
    if (isInfinity (s))
        return { -1.0, 0.0 };
    return bilinear (k, s);
}

std::complex<double> highPassImage (double k, std::complex<double> s)
{
    if (isInfinity (s))
        return { 1.0, 0.0 };
    return -bilinear (k, s);
}
