/*
 * Times the whole engine on a sung-note signal, one run per formant choice at 44.1, 48 and 96 kHz.
 * The engine is built and set once outside the timed loop, so each iteration picks up the state
 * the previous pass left behind. Each pass feeds the signal block by block, and the counter turns
 * the audio covered into a multiple of real time.
 */
#include "TestSignals.h"
#include "engine/PitchEngine.h"

#include <benchmark/benchmark.h>

#include <vector>

// The engine's cost with "Formants Shifted" and "Formants Kept" side by side,
// as a multiple of real time: mono, "+7", wet only, sung notes, 256-sample
// blocks. Arguments: formants choice, sample rate.
namespace
{
constexpr int blockSize = 256;

void formantsCost (benchmark::State& state)
{
    const auto rate = static_cast<double> (state.range (1));
    std::vector<size_t> noteStarts;
    std::vector<double> input = testsignals::sungNotes (rate, noteStarts);
    // Rounds down to whole blocks so no call reads past the signal; 100,000 samples would give 390
    // blocks, or 99,840 samples.
    const int count = static_cast<int> (input.size()) / blockSize * blockSize;
    std::vector<double> left (blockSize), right (blockSize);

    ChoiceLists lists;
    PitchEngine engine;
    engine.setup (rate, nullptr, lists);
    engine.setParameterValue (BlendIndex, 1.0f);
    engine.setParameterValue (PitchIndex, 13.0f);
    engine.setParameterValue (FormantsIndex, static_cast<float> (state.range (0)));

    for (auto _ : state)
    {
        for (int start = 0; start < count; start += blockSize)
        {
            // The one mono signal feeds both input channels.
            const double* inputs[2] = { input.data() + start, input.data() + start };
            double* outputs[2] = { left.data(), right.data() };
            engine.process (inputs, blockSize, outputs);
        }
        benchmark::DoNotOptimize (left.data());
    }
    // This rate counter multiplies count / rate by the iterations and divides by the elapsed time,
    // so 2 s of audio done in 0.1 s reads 20.
    state.counters["realtime_x"] = benchmark::Counter (count / rate, benchmark::Counter::kIsIterationInvariantRate);
}
} // namespace

BENCHMARK (formantsCost)
    ->ArgNames ({ "formants", "rate" })
    ->Args ({ formantschoice::shifted, 44100 })
    ->Args ({ formantschoice::kept, 44100 })
    ->Args ({ formantschoice::shifted, 48000 })
    ->Args ({ formantschoice::kept, 48000 })
    ->Args ({ formantschoice::shifted, 96000 })
    ->Args ({ formantschoice::kept, 96000 })
    ->Unit (benchmark::kMillisecond);
