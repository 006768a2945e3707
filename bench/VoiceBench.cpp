/*
 * Times one PitchVoice on its own, without the engine around it, for three inputs, two sample
 * rates and three vector units. The voice is prepared, retuned from silence and given its unit
 * once, before timing. Each iteration then runs the whole signal through it in host-sized blocks.
 * Each output block lands at its input's offset, so the output buffer ends up holding the full
 * processed signal.
 */
#include "TestSignals.h"
#include "engine/PitchVoice.h"
#include "engine/RatioRange.h"

#include <benchmark/benchmark.h>

#include <vector>

// PitchVoice::process speed as a multiple of real time for one voice, with the
// plug-in's default setting ("3rd Harmony +3/+4" in "C  / Am", "Transient Fix
// On"), 512-sample host blocks. Arguments: input, sample rate, vector unit.
namespace
{
constexpr int blockSize = 512;
constexpr double seconds = 4.0;

enum Input
{
    Sine441,
    HarmonicPhrase,
    WhiteNoise
};

std::vector<double> inputFor (int64_t input, double rate, int count)
{
    if (input == Sine441)
        return testsignals::sine (441.0, rate, count);
    if (input == HarmonicPhrase)
        return testsignals::scalePhrase (rate, count);
    // The seed is a fixed value, so every run measures the same noise.
    return testsignals::whiteNoise (count, 1);
}

void voiceProcess (benchmark::State& state)
{
    const auto unit = static_cast<VectorUnit> (state.range (2));
    // Units the processor lacks produce an error entry instead of a timing.
    if (! vectorUnitAvailable (unit))
    {
        state.SkipWithError ("vector unit not available on this processor");
        return;
    }
    const auto rate = static_cast<double> (state.range (1));
    // Whole blocks only: 4 s at 44100 Hz is 176,400 samples, or 344 blocks and 176,128 samples,
    // while at 96000 Hz it is exactly 750 blocks.
    const int count = static_cast<int> (rate * seconds) / blockSize * blockSize;
    const std::vector<double> input = inputFor (state.range (0), rate, count);
    std::vector<double> output (static_cast<size_t> (count));

    VoiceSettings settings;
    settings.rule.mode = RatioMode::Harmony;
    settings.rule.harmonyRow = 1;
    settings.rule.keyOffset = 12;
    settings.rule.semitones = 0;
    PitchVoice voice;
    voice.prepare (rate, lowestRatio());
    voice.retune (settings, Retuning::FromSilence);
    voice.useVectorUnit (unit);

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
    // The widest unit's cases are listed first, then unit 1, then unit 0.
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
