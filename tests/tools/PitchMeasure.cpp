/*
 * Measures pitch and tone level in sample vectors. windowFrequency takes one 1024-sample window
 * and looks for the first lag between the rates' 1200 Hz and 70 Hz periods where the normalised
 * squared difference dips below 0.2. It then walks down to the bottom of that dip, refines the
 * position with a parabola and returns the sample rate over the lag. medianFrequency slides that
 * window in 256-sample hops and keeps the median, so a few stray windows cannot move the result.
 * toneLevel measures the amplitude of one frequency, and midiNoteOf converts a frequency to a note
 * number.
 */
#include "PitchMeasure.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr size_t window = 1024;
constexpr size_t hop = 256;
constexpr double lowest = 70.0;
constexpr double highest = 1200.0;
constexpr double clearDip = 0.2;

double squaredDifference (const std::vector<float>& x, size_t start, size_t lag)
{
    double sum = 0.0;
    for (size_t j = start; j < start + window; ++j)
    {
        const double d = (double) x[j] - (double) x[j + lag];
        sum += d * d;
    }
    return sum;
}

size_t maximumLag (double sampleRate)
{
    return (size_t) (sampleRate / lowest);
}
} // namespace

double windowFrequency (const std::vector<float>& samples, size_t start, double sampleRate)
{
    const size_t minLag = (size_t) (sampleRate / highest);
    const size_t maxLag = maximumLag (sampleRate);
    // Lags run up to maxLag + 1, so this many samples must follow start. At 44.1 kHz that is 1024
    // + 630 + 1 = 1655 samples; a window too near the end returns 0, meaning no pitch.
    if (start + window + maxLag + 1 > samples.size())
        return 0.0;

    std::vector<double> normalised (maxLag + 2, 1.0);
    double running = 0.0;
    for (size_t lag = 1; lag <= maxLag + 1; ++lag)
    {
        const double d = squaredDifference (samples, start, lag);
        running += d;
        // Each difference is divided by the mean of all differences so far, so a value near 0
        // means the signal nearly repeats after that lag.
        normalised[lag] = running > 0.0 ? d * (double) lag / running : 1.0;
    }
    for (size_t lag = minLag; lag <= maxLag; ++lag)
    {
        if (normalised[lag] >= clearDip)
            continue;
        // Walks downhill to the bottom of the dip before refining it.
        while (lag < maxLag && normalised[lag + 1] < normalised[lag])
            ++lag;
        const double a = normalised[lag - 1], b = normalised[lag], c = normalised[lag + 1];
        const double curvature = a - 2.0 * b + c;
        const double shift = curvature > 0.0 ? 0.5 * (a - c) / curvature : 0.0;
        return sampleRate / ((double) lag + shift);
    }
    return 0.0;
}

double medianFrequency (const std::vector<float>& samples, size_t begin, size_t end, double sampleRate)
{
    std::vector<double> found;
    for (size_t start = begin; start + window <= end; start += hop)
        if (const double f = windowFrequency (samples, start, sampleRate); f > 0.0)
            found.push_back (f);
    if (found.empty())
        return 0.0;
    // For an even count this picks the upper of the two middle values.
    std::nth_element (found.begin(), found.begin() + (long) (found.size() / 2), found.end());
    return found[found.size() / 2];
}

double toneLevel (const std::vector<float>& samples, size_t begin, size_t end, double frequency, double sampleRate)
{
    constexpr size_t levelWindow = 8192;
    const double pi = std::acos (-1.0);
    const double step = 2.0 * pi * frequency / sampleRate;
    double sum = 0.0;
    int windows = 0;
    for (size_t start = begin; start + levelWindow <= end; start += levelWindow / 2, ++windows)
    {
        double re = 0.0, im = 0.0;
        for (size_t k = 0; k < levelWindow; ++k)
        {
            const double hann = 0.5 - 0.5 * std::cos (2.0 * pi * (double) k / (double) levelWindow);
            const double x = hann * (double) samples[start + k];
            re += x * std::cos (step * (double) k);
            im -= x * std::sin (step * (double) k);
        }
        sum += 4.0 * std::hypot (re, im) / (double) levelWindow; // a full-scale sine reads 1
    }
    // The mean over half-overlapping 8192-sample windows, or 0 when the range is shorter than one
    // window.
    return windows > 0 ? sum / windows : 0.0;
}

double midiNoteOf (double frequency)
{
    // 440 Hz gives 69 and 220 Hz gives 57.
    return 69.0 + 12.0 * std::log2 (frequency / 440.0);
}
