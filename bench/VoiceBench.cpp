#include "engine/PitchVoice.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

// PitchVoice::process speed as a multiple of real time for one voice, with the
// plug-in's default setting ("3rd Harmony +3/+4" in "C  / Am", "Transient Fix
// On"), 512-sample host blocks. Arguments: input, sample rate, vector unit.
namespace
{
constexpr double pi = 3.141592653589793;
constexpr int blockSize = 512;
constexpr double seconds = 4.0;

enum Input
{
    Sine441,
    HarmonicPhrase,
    WhiteNoise
};

std::vector<double> sine (double rate, int count)
{
    std::vector<double> samples (static_cast<size_t> (count));
    for (int n = 0; n < count; ++n)
        samples[static_cast<size_t> (n)] = 0.5 * std::sin (2.0 * pi * 441.0 * n / rate);
    return samples;
}

// Harmonics with vibrato, stepping through C major every quarter second.
std::vector<double> harmonicPhrase (double rate, int count)
{
    const double scale[] { 261.63, 293.66, 329.63, 349.23, 392.0, 440.0, 493.88, 523.25 };
    const int noteLength = static_cast<int> (rate / 4);
    std::vector<double> samples (static_cast<size_t> (count));
    double phase = 0.0;
    for (int n = 0; n < count; ++n)
    {
        const double f0 = scale[(n / noteLength) % 8] * (1.0 + 0.01 * std::sin (2.0 * pi * 5.5 * n / rate));
        phase += 2.0 * pi * f0 / rate;
        samples[static_cast<size_t> (n)] = 0.4 * std::sin (phase) + 0.2 * std::sin (2.0 * phase) + 0.1 * std::sin (3.0 * phase);
    }
    return samples;
}

// The detector finds no period in noise and scans every lag.
std::vector<double> whiteNoise (int count)
{
    std::mt19937 generator (1);
    std::uniform_real_distribution<double> uniform (-0.5, 0.5);
    std::vector<double> samples (static_cast<size_t> (count));
    for (auto& s : samples)
        s = uniform (generator);
    return samples;
}

std::vector<double> inputFor (int64_t input, double rate, int count)
{
    if (input == Sine441)
        return sine (rate, count);
    if (input == HarmonicPhrase)
        return harmonicPhrase (rate, count);
    return whiteNoise (count);
}

void voiceProcess (benchmark::State& state)
{
    const auto unit = static_cast<VectorUnit> (state.range (2));
    if (! vectorUnitAvailable (unit))
    {
        state.SkipWithError ("vector unit not available on this processor");
        return;
    }
    const auto rate = static_cast<double> (state.range (1));
    const int count = static_cast<int> (rate * seconds) / blockSize * blockSize;
    const std::vector<double> input = inputFor (state.range (0), rate, count);
    std::vector<double> output (static_cast<size_t> (count));

    PitchVoice voice;
    voice.ratioMode = Harmony;
    voice.harmonyRow = 1;
    voice.keyOffset = 12;
    voice.semitones = 0;
    voice.prepare (rate);
    voice.differenceSums = squaredDifferenceSumsFor (unit);

    for (auto _ : state)
    {
        for (int start = 0; start < count; start += blockSize)
            voice.process (input.data() + start, output.data() + start, blockSize);
        benchmark::DoNotOptimize (output.data());
    }
    state.counters["realtime_x"] = benchmark::Counter (count / rate, benchmark::Counter::kIsIterationInvariantRate);
}

void allCases (benchmark::internal::Benchmark* b)
{
    for (const int64_t unit : { 2, 1, 0 })
        for (const int64_t rate : { 44100, 96000 })
            for (const int64_t input : { Sine441, HarmonicPhrase, WhiteNoise })
                b->Args ({ input, rate, unit });
}
} // namespace

BENCHMARK (voiceProcess)
    ->ArgNames ({ "input", "rate", "unit" })
    ->Apply (allCases)
    ->Unit (benchmark::kMillisecond);
