#pragma once

#include "TestSignals.h"

#include <complex>
#include <vector>

// A sung /a/: a glottal pulse train (harmonics falling 6 dB an octave, all in
// cosine phase) through three formant resonators, 730, 1090 and 2440 Hz, as
// the steady state of the resonators, summed harmonic by harmonic so that
// nothing aliases.
namespace syntheticvowel
{
struct Formant
{
    double hz;
    double bandwidthHz;
};

inline constexpr Formant formants[] { { 730.0, 90.0 }, { 1090.0, 110.0 }, { 2440.0, 170.0 } };

// The resonators' response at f: two-pole sections normalised to unit gain at 0 Hz.
inline std::complex<double> tract (double f, double sampleRate)
{
    using namespace std::complex_literals;
    const auto z = std::exp (-2.0i * testsignals::pi * f / sampleRate);
    std::complex<double> h = 1.0;
    for (const auto& formant : formants)
    {
        const double radius = std::exp (-testsignals::pi * formant.bandwidthHz / sampleRate);
        const double angle = 2.0 * testsignals::pi * formant.hz / sampleRate;
        const double a1 = -2.0 * radius * std::cos (angle);
        const double a2 = radius * radius;
        h *= (1.0 + a1 + a2) / (1.0 + a1 * z + a2 * z * z);
    }
    return h;
}

inline std::vector<double> vowel (double f0, double sampleRate, int count, double peak = 0.5)
{
    std::vector<double> samples (static_cast<size_t> (count), 0.0);
    for (int k = 1; k * f0 < 0.45 * sampleRate; ++k)
    {
        const auto h = tract (k * f0, sampleRate) / static_cast<double> (k);
        const double w = 2.0 * testsignals::pi * k * f0 / sampleRate;
        for (int n = 0; n < count; ++n)
            samples[static_cast<size_t> (n)] += std::abs (h) * std::cos (w * n + std::arg (h));
    }
    double largest = 0.0;
    for (const double s : samples)
        largest = std::max (largest, std::fabs (s));
    for (auto& s : samples)
        s *= peak / largest;
    return samples;
}
} // namespace syntheticvowel
