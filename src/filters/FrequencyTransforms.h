#pragma once

#include "Pi.h"
#include "PoleZeroSet.h"

#include <cmath>
#include <complex>
#include <cstdint>

// Bilinear images of one analog value s (passband edge 1 rad/s), k being the pre-warp factor.
std::complex<double> lowPassImage (double k, std::complex<double> s);
std::complex<double> highPassImage (double k, std::complex<double> s);

// Rebuilds digital from the analog pole/zero pairs (only pole1 and zero1 of a
// group are read; conjugates are regenerated) and a trailing single group.
template <int32_t DigitalCapacity, int32_t AnalogCapacity, typename Image>
void mapGroups (PoleZeroSet<DigitalCapacity>& digital, const PoleZeroSet<AnalogCapacity>& analog, Image image)
{
    digital.clear();
    const int32_t pairs = analog.poleCount / 2;
    for (int32_t g = 0; g < pairs; ++g)
        digital.addConjugateGroup (image (analog.groups[g].pole1), image (analog.groups[g].zero1));
    if (analog.poleCount % 2 != 0)
        digital.addSingle (image (analog.groups[pairs].pole1), image (analog.groups[pairs].zero1));
    digital.referenceGain = analog.referenceGain;
}

// fc: cutoff in cycles per sample, 0 < fc < 0.5.
template <int32_t DigitalCapacity, int32_t AnalogCapacity>
void toDigitalLowPass (double fc, PoleZeroSet<DigitalCapacity>& digital, const PoleZeroSet<AnalogCapacity>& analog)
{
    const double k = std::tan (pi * fc);
    mapGroups (digital, analog, [k] (std::complex<double> s) { return lowPassImage (k, s); });
    digital.referenceFrequency = analog.referenceFrequency;
}

// As toDigitalLowPass; the reference frequency is mirrored about the Nyquist
// frequency, so a prototype normalised at DC is normalised at Nyquist here.
template <int32_t DigitalCapacity, int32_t AnalogCapacity>
void toDigitalHighPass (double fc, PoleZeroSet<DigitalCapacity>& digital, const PoleZeroSet<AnalogCapacity>& analog)
{
    const double k = 1.0 / std::tan (pi * fc);
    mapGroups (digital, analog, [k] (std::complex<double> s) { return highPassImage (k, s); });
    digital.referenceFrequency = pi - analog.referenceFrequency;
}
