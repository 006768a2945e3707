#include "TestSignals.h"
#include "engine/PitchEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

// What one engine block costs, in % of the block's real-time budget: the
// mean over a signal and the dearest block, which is what limits how many
// instances a host can run at small buffers. Each block's time is its
// fastest over the benchmark's repetitions of the whole signal, so a block
// made dear by the machine rather than by its work does not count. The
// first block after preparing lines the buffers up and marks their
// pre-filled part once, at each start of play: it is shown apart
// (first_pct) and left out of the dearest. "+4", the other settings at
// their defaults, 44100 Hz. Inputs: a voiced melody (mono), digital silence
// from the start, silence after 20 s of silence (the transient detector has
// settled by then), and independent noise on both channels in "Stereo",
// where the detector finds no pitch and scans every lag; and sung notes
// with a rest after each, whose starts are the kept voice's dearest moments
// (its grains leap ahead with the voice into each note). Arguments: block
// size, input, vector unit, "Formants" (0 shifted, 1 kept; kept and the
// sung notes only with the widest unit).
namespace
{
constexpr double rate = 44100.0;
constexpr double seconds = 10.0;

enum Input
{
    VoicedMelody,
    Silence,
    SettledSilence,
    StereoNoise,
    SungNotes
};

constexpr double settlingSeconds = 20.0;

std::vector<double> inputFor (int64_t input, int count, int channel)
{
    if (input == VoicedMelody)
        return testsignals::scalePhrase (rate, count);
    if (input == StereoNoise)
        return testsignals::whiteNoise (count, static_cast<uint32_t> (3 + channel));
    if (input == SungNotes)
    {
        std::vector<size_t> starts;
        auto notes = testsignals::sungNotes (rate, starts);
        notes.resize (static_cast<size_t> (count));
        return notes;
    }
    return std::vector<double> (static_cast<size_t> (count), 0.0);
}

void runBlocks (PitchEngine& engine, const std::vector<double> (&input)[2], int blockSize, int blocks,
                std::vector<double>& scratch, std::vector<double>* fastest)
{
    for (int b = 0; b < blocks; ++b)
    {
        const double* inputs[2] = { input[0].data() + b * blockSize, input[1].data() + b * blockSize };
        double* outputs[2] = { scratch.data(), scratch.data() + blockSize };
        const auto start = std::chrono::steady_clock::now();
        engine.process (inputs, blockSize, outputs);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (fastest != nullptr)
            (*fastest)[static_cast<size_t> (b)] = std::min ((*fastest)[static_cast<size_t> (b)], took.count());
    }
}

void blockCost (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    const auto unit = static_cast<VectorUnit> (state.range (2));
    if (! vectorUnitAvailable (unit))
    {
        state.SkipWithError ("vector unit not available on this processor");
        return;
    }
    const int blocks = static_cast<int> (rate * seconds) / blockSize;
    const int settlingBlocks = static_cast<int> (rate * settlingSeconds) / blockSize;
    const auto kind = state.range (1);
    const int count = std::max (blocks, settlingBlocks) * blockSize;
    const std::vector<double> input[2] { inputFor (kind, count, 0), inputFor (kind, count, 1) };
    std::vector<double> scratch (static_cast<size_t> (2 * blockSize));
    std::vector<double> fastest (static_cast<size_t> (blocks), 1e9);

    for (auto _ : state)
    {
        ChoiceLists lists;
        PitchEngine engine;
        engine.setup (rate, nullptr, lists);
        engine.setParameterValue (PitchIndex, 10.0f);
        engine.setParameterValue (FormantsIndex, static_cast<float> (state.range (3)));
        if (kind == StereoNoise)
            engine.setParameterValue (MonoStereoIndex, 1.0f);
        for (auto& voice : engine.voices)
            voice.useVectorUnit (unit);
        if (kind == SettledSilence)
            runBlocks (engine, input, blockSize, settlingBlocks, scratch, nullptr);
        runBlocks (engine, input, blockSize, blocks, scratch, &fastest);
        benchmark::DoNotOptimize (scratch.data());
    }

    const double budget = blockSize / rate;
    double sum = 0.0;
    for (const double t : fastest)
        sum += t;
    state.counters["mean_pct"] = 100.0 * sum / blocks / budget;
    state.counters["worst_pct"] = 100.0 * *std::max_element (fastest.begin() + 1, fastest.end()) / budget;
    state.counters["first_pct"] = 100.0 * fastest.front() / budget;
}

void allCases (benchmark::internal::Benchmark* b)
{
    for (const int64_t unit : { 2, 1, 0 })
        for (const int64_t input : { VoicedMelody, Silence, SettledSilence, StereoNoise })
            for (const int64_t blockSize : { 32, 64, 256 })
                b->Args ({ blockSize, input, unit, 0 });
    for (const int64_t input : { VoicedMelody, StereoNoise, SungNotes })
        for (const int64_t blockSize : { 32, 64, 256 })
            b->Args ({ blockSize, input, 2, 1 });
    for (const int64_t blockSize : { 32, 64, 256 })
        b->Args ({ blockSize, SungNotes, 2, 0 });
}
} // namespace

BENCHMARK (blockCost)
    ->ArgNames ({ "block", "input", "unit", "formants" })
    ->Apply (allCases)
    ->Iterations (5)
    ->Unit (benchmark::kMillisecond);
