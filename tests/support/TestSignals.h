#pragma once

#include <algorithm>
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
// Sung notes with sharp attacks: a 2 ms rise into a brighter burst that
// settles within 30 ms, vibrato, a 10 ms release and a 120 ms rest after each
// note. noteStarts receives the first sample of each note.
inline std::vector<double> sungNotes (double sampleRate, std::vector<size_t>& noteStarts)
{
    const double notes[] { 196.0, 261.63, 329.63, 220.0, 392.0, 293.66, 246.94, 349.23, 440.0, 174.61, 523.25, 164.81 };
    const int on = static_cast<int> (sampleRate * 0.45);
    const int rest = static_cast<int> (sampleRate * 0.12);
    std::vector<double> samples;
    double phase = 0.0;
    for (const double f0 : notes)
    {
        noteStarts.push_back (samples.size());
        for (int n = 0; n < on; ++n)
        {
            const double vibrato = 1.0 + 0.008 * std::sin (2.0 * pi * 5.5 * n / sampleRate);
            phase += 2.0 * pi * f0 * vibrato / sampleRate;
            const double rise = std::min (1.0, n / (0.002 * sampleRate));
            const double release = std::min (1.0, (on - n) / (0.01 * sampleRate));
            const double burst = 1.0 + 0.3 * std::exp (-n / (0.03 * sampleRate));
            samples.push_back (rise * release * burst
                               * (0.35 * std::sin (phase) + 0.2 * std::sin (2.0 * phase) + 0.12 * std::sin (3.0 * phase)
                                  + 0.05 * std::sin (5.0 * phase)));
        }
        samples.insert (samples.end(), static_cast<size_t> (rest), 0.0);
    }
    return samples;
}
} // namespace testsignals
