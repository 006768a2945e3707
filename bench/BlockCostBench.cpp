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
// made dear by the machine rather than by its work does not count. Mono,
// "+4", the other settings at their defaults, 44100 Hz. Arguments: block
// size, input, vector unit.
namespace
{
constexpr double rate = 44100.0;
constexpr double seconds = 10.0;

enum Input
{
    VoicedMelody,
    Silence
};

std::vector<double> inputFor (int64_t input, int count)
{
    if (input == Silence)
        return std::vector<double> (static_cast<size_t> (count), 0.0);
    return testsignals::scalePhrase (rate, count);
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
    const std::vector<double> input = inputFor (state.range (1), blocks * blockSize);
    std::vector<double> left (static_cast<size_t> (blockSize)), right (left.size());
    std::vector<double> fastest (static_cast<size_t> (blocks), 1e9);

    for (auto _ : state)
    {
        ChoiceLists lists;
        PitchEngine engine;
        engine.setup (rate, nullptr, lists);
        engine.setParameterValue (PitchIndex, 10.0f);
        for (auto& voice : engine.voices)
            voice.differenceSums = squaredDifferenceSumsFor (unit);
        for (int b = 0; b < blocks; ++b)
        {
            const double* inputs[2] = { input.data() + b * blockSize, input.data() + b * blockSize };
            double* outputs[2] = { left.data(), right.data() };
            const auto start = std::chrono::steady_clock::now();
            engine.process (inputs, blockSize, outputs);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            fastest[static_cast<size_t> (b)] = std::min (fastest[static_cast<size_t> (b)], took.count());
        }
        benchmark::DoNotOptimize (left.data());
    }

    const double budget = blockSize / rate;
    double sum = 0.0;
    for (const double t : fastest)
        sum += t;
    state.counters["mean_pct"] = 100.0 * sum / blocks / budget;
    state.counters["worst_pct"] = 100.0 * *std::max_element (fastest.begin(), fastest.end()) / budget;
}

void allCases (benchmark::internal::Benchmark* b)
{
    for (const int64_t unit : { 2, 1, 0 })
        for (const int64_t input : { VoicedMelody, Silence })
            for (const int64_t blockSize : { 32, 64, 256 })
                b->Args ({ blockSize, input, unit });
}
} // namespace

BENCHMARK (blockCost)
    ->ArgNames ({ "block", "input", "unit" })
    ->Apply (allCases)
    ->Iterations (5)
    ->Unit (benchmark::kMillisecond);
