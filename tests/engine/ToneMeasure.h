#pragma once

#include "TestSignals.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

// Measures on a stretch of a steady signal: harmonic levels from a
// Blackman-Harris windowed, zero-padded FFT, and a sine's frequency and
// purity from a fitted sinusoid.
namespace tonemeasure
{
inline void fft (std::vector<std::complex<double>>& x)
{
    const size_t n = x.size();
    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap (x[i], x[j]);
    }
    for (size_t length = 2; length <= n; length <<= 1)
    {
        const auto unit = std::polar (1.0, -2.0 * testsignals::pi / static_cast<double> (length));
        for (size_t start = 0; start < n; start += length)
        {
            std::complex<double> w = 1.0;
            for (size_t k = 0; k < length / 2; ++k)
            {
                const auto a = x[start + k];
                const auto b = x[start + k + length / 2] * w;
                x[start + k] = a + b;
                x[start + k + length / 2] = a - b;
                w *= unit;
            }
        }
    }
}

// Magnitudes in dB of samples[from, from + count), windowed and padded to a
// power of two at least four times as long.
struct Spectrum
{
    std::vector<double> decibels;
    double binHz = 0.0;

    Spectrum (const std::vector<double>& samples, size_t from, size_t count, double sampleRate)
    {
        size_t n = 1;
        while (n < 4 * count)
            n <<= 1;
        std::vector<std::complex<double>> x (n, 0.0);
        for (size_t i = 0; i < count; ++i)
        {
            const double p = 2.0 * testsignals::pi * (static_cast<double> (i) + 0.5) / static_cast<double> (count);
            const double w = 0.35875 - 0.48829 * std::cos (p) + 0.14128 * std::cos (2 * p) - 0.01168 * std::cos (3 * p);
            x[i] = w * samples[from + i];
        }
        fft (x);
        binHz = sampleRate / static_cast<double> (n);
        decibels.resize (n / 2);
        for (size_t i = 0; i < n / 2; ++i)
            decibels[i] = 20.0 * std::log10 (std::abs (x[i]) + 1e-300);
    }

    // The highest level within `spreadHz` of f.
    double peakNear (double f, double spreadHz) const
    {
        const auto low = static_cast<size_t> (std::max (1.0, (f - spreadHz) / binHz));
        const auto high = std::min (decibels.size() - 1, static_cast<size_t> ((f + spreadHz) / binHz) + 1);
        return *std::max_element (decibels.begin() + static_cast<long> (low), decibels.begin() + static_cast<long> (high) + 1);
    }
};

// The Hann-windowed DFT magnitude at f over the stretch.
inline double magnitudeAt (const std::vector<double>& samples, size_t from, size_t count, double sampleRate, double f)
{
    std::complex<double> sum = 0.0;
    const auto step = std::polar (1.0, -2.0 * testsignals::pi * f / sampleRate);
    std::complex<double> turn = 1.0;
    for (size_t i = 0; i < count; ++i)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * testsignals::pi * (static_cast<double> (i) + 0.5) / static_cast<double> (count));
        sum += w * samples[from + i] * turn;
        turn *= step;
    }
    return std::abs (sum);
}

// The frequency that maximises the Hann-windowed DFT magnitude near `guess`,
// by golden-section search over ± spread.
inline double sineFrequency (const std::vector<double>& samples, size_t from, size_t count, double sampleRate,
                             double guess, double spread)
{
    auto magnitude = [&] (double f) { return magnitudeAt (samples, from, count, sampleRate, f); };
    const double golden = 0.6180339887498949;
    double a = guess - spread, b = guess + spread;
    double c = b - golden * (b - a), d = a + golden * (b - a);
    double fc = magnitude (c), fd = magnitude (d);
    while (b - a > 1e-5)
    {
        if (fc > fd)
        {
            b = d, d = c, fd = fc;
            c = b - golden * (b - a);
            fc = magnitude (c);
        }
        else
        {
            a = c, c = d, fc = fd;
            d = a + golden * (b - a);
            fd = magnitude (d);
        }
    }
    return 0.5 * (a + b);
}

// The sinusoid at f fitted by least squares over the stretch, against what
// is left, in dB.
inline double sinePurity (const std::vector<double>& samples, size_t from, size_t count, double sampleRate, double f)
{
    double cc = 0.0, ss = 0.0, cs = 0.0, xc = 0.0, xs = 0.0, xx = 0.0;
    for (size_t i = 0; i < count; ++i)
    {
        const double p = 2.0 * testsignals::pi * f * static_cast<double> (from + i) / sampleRate;
        const double c = std::cos (p), s = std::sin (p), x = samples[from + i];
        cc += c * c, ss += s * s, cs += c * s, xc += x * c, xs += x * s, xx += x * x;
    }
    const double determinant = cc * ss - cs * cs;
    const double a = (xc * ss - xs * cs) / determinant;
    const double b = (xs * cc - xc * cs) / determinant;
    const double fitted = a * xc + b * xs;
    return 10.0 * std::log10 (fitted / std::max (xx - fitted, 1e-300));
}

inline double cents (double measured, double wanted)
{
    return 1200.0 * std::log2 (measured / wanted);
}
} // namespace tonemeasure
