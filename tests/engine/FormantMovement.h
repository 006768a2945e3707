#pragma once

#include "ToneMeasure.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

// How far the formants moved with a pitch shift, as the share of the way from
// "where they were" (0) to "moved with the pitch" (1): the exponent a for which
// the output's harmonics below 4 kHz best follow the input's envelope
// stretched by ratio^a (in dB, up to a common gain). The input's envelope is
// its harmonic levels joined by straight lines.
namespace formantmovement
{
struct Point
{
    double hz;
    double decibels;
};

inline double envelopeAt (const std::vector<Point>& envelope, double f)
{
    if (f <= envelope.front().hz)
        return envelope.front().decibels;
    for (size_t i = 1; i < envelope.size(); ++i)
    {
        if (f <= envelope[i].hz)
        {
            const double w = (f - envelope[i - 1].hz) / (envelope[i].hz - envelope[i - 1].hz);
            return envelope[i - 1].decibels + w * (envelope[i].decibels - envelope[i - 1].decibels);
        }
    }
    return envelope.back().decibels;
}

inline std::vector<Point> harmonicLevels (const tonemeasure::Spectrum& spectrum, double f0, double highestHz)
{
    std::vector<Point> points;
    for (int k = 1; k * f0 < highestHz; ++k)
    {
        // The search spans a few cents of mistuning, never a neighbour.
        const double spread = std::min (0.3 * f0, std::max (3.0, 0.006 * k * f0));
        points.push_back ({ k * f0, spectrum.peakNear (k * f0, spread) });
    }
    return points;
}

inline double mismatch (const std::vector<Point>& envelope, const std::vector<Point>& output, double stretch)
{
    double mean = 0.0;
    std::vector<double> differences;
    for (const auto& p : output)
        differences.push_back (p.decibels - envelopeAt (envelope, p.hz / stretch));
    for (const double d : differences)
        mean += d / static_cast<double> (differences.size());
    double sum = 0.0;
    for (const double d : differences)
        sum += (d - mean) * (d - mean);
    return sum;
}

// In percent; input and output are measured over the same steady stretch.
inline double movementPercent (const std::vector<double>& input, const std::vector<double>& output, double f0,
                               double ratio, double sampleRate, size_t from, size_t count)
{
    const tonemeasure::Spectrum in (input, from, count, sampleRate);
    const tonemeasure::Spectrum out (output, from, count, sampleRate);
    const auto envelope = harmonicLevels (in, f0, 8000.0);
    const auto shifted = harmonicLevels (out, ratio * f0, 4000.0);
    double best = 0.0;
    double least = std::numeric_limits<double>::max();
    for (double a = -1.0; a <= 2.0; a += 0.0025)
    {
        const double m = mismatch (envelope, shifted, std::pow (ratio, a));
        if (m < least)
        {
            least = m;
            best = a;
        }
    }
    return 100.0 * best;
}
} // namespace formantmovement
