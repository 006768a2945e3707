#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

// Signals shared by the tests and the benchmarks.
namespace testsignals
{
constexpr double pi = 3.141592653589793;

inline std::vector<double> sine (double frequency, double sampleRate, int count, double amplitude = 0.5)
{
    std::vector<double> samples (static_cast<size_t> (count));
    for (int n = 0; n < count; ++n)
        samples[static_cast<size_t> (n)] = amplitude * std::sin (2.0 * pi * frequency * n / sampleRate);
    return samples;
}

// The detector finds no period in noise and scans every lag.
inline std::vector<double> whiteNoise (int count, uint32_t seed = 7)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<double> uniform (-0.5, 0.5);
    std::vector<double> samples (static_cast<size_t> (count));
    for (auto& s : samples)
        s = uniform (generator);
    return samples;
}

// A few harmonics with vibrato, moving through the given notes (Hz), each held
// for noteSamples.
inline std::vector<double> harmonicPhrase (const std::vector<double>& notes, double sampleRate, int noteSamples)
{
    std::vector<double> samples;
    samples.reserve (notes.size() * static_cast<size_t> (noteSamples));
    double phase = 0.0;
    for (const double f0 : notes)
    {
        for (int n = 0; n < noteSamples; ++n)
        {
            const double vibrato = 1.0 + 0.01 * std::sin (2.0 * pi * 5.5 * n / sampleRate);
            phase += 2.0 * pi * f0 * vibrato / sampleRate;
            samples.push_back (0.4 * std::sin (phase) + 0.2 * std::sin (2.0 * phase) + 0.1 * std::sin (3.0 * phase));
        }
    }
    return samples;
}

// The C major scale from C4, a quarter second a note, repeated to count samples.
inline std::vector<double> scalePhrase (double sampleRate, int count)
{
    const double scale[] { 261.63, 293.66, 329.63, 349.23, 392.0, 440.0, 493.88, 523.25 };
    const int noteSamples = static_cast<int> (sampleRate / 4);
    std::vector<double> notes;
    for (int n = 0; n < count; n += noteSamples)
        notes.push_back (scale[notes.size() % 8]);
    auto samples = harmonicPhrase (notes, sampleRate, noteSamples);
    samples.resize (static_cast<size_t> (count));
    return samples;
}
} // namespace testsignals
