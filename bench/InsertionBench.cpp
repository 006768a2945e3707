#include "TestSignals.h"
#include "engine/PitchEngine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include <sys/resource.h>

// What inserting the plug-in during playback costs the audio thread: a host
// builds and prepares it, and maybe restores a state, on another thread,
// then sends it blocks. Shown in % of a block's real-time budget: the first
// block, the dearest of the next 50, and for comparison the mean of blocks
// 500 to 600, each the fastest over the repetitions; and the very first
// block of the first instance in the process, with the page faults taken in
// it (memory the engine allocated but touches only there). 64-sample blocks at
// 44100 Hz, a voiced melody, "+4". Argument: 0 a fresh instance, 1 a state
// restored after preparing (its full re-initialisation falls due at the first
// block), 2 the same with "Formants Kept".
namespace
{
constexpr double rate = 44100.0;
constexpr int blockSize = 64;
constexpr int blocks = 600;

using Clock = std::chrono::steady_clock;

long minorFaults()
{
    rusage usage {};
    getrusage (RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

void insertionCost (benchmark::State& state)
{
    const auto input = testsignals::scalePhrase (rate, blocks * blockSize);
    std::vector<double> out (2 * blockSize);
    std::vector<double> fastest (blocks, 1e9);
    double setupSeconds = 1e9;
    double coldFirst = -1.0;
    long coldFirstFaults = 0;

    for (auto _ : state)
    {
        const auto built = Clock::now();
        ChoiceLists lists;
        PitchEngine engine;
        engine.setup (rate, nullptr, lists);
        engine.setParameterValue (PitchIndex, 10.0f);
        if (state.range (0) > 0)
        {
            const char* saved = state.range (0) == 2 ? "0.5,0.5,0.333,0,1,0,0,0,1" : "0.5,0.5,0.333,0,1,0,0,0";
            engine.readState (saved, (int) std::char_traits<char>::length (saved));
            engine.setParameterValue (FullReinitId, 1.0f);
        }
        setupSeconds = std::min (setupSeconds, std::chrono::duration<double> (Clock::now() - built).count());

        for (int b = 0; b < blocks; ++b)
        {
            const double* inputs[2] = { input.data() + b * blockSize, input.data() + b * blockSize };
            double* outputs[2] = { out.data(), out.data() + blockSize };
            const long faultsBefore = minorFaults();
            const auto start = Clock::now();
            engine.process (inputs, blockSize, outputs);
            const double took = std::chrono::duration<double> (Clock::now() - start).count();
            if (b == 0 && coldFirst < 0.0)
            {
                coldFirst = took;
                coldFirstFaults = minorFaults() - faultsBefore;
            }
            fastest[(size_t) b] = std::min (fastest[(size_t) b], took);
        }
        benchmark::DoNotOptimize (out.data());
    }

    const double budget = blockSize / rate;
    double steady = 0.0;
    for (int b = 500; b < blocks; ++b)
        steady += fastest[(size_t) b];
    state.counters["setup_ms"] = 1000.0 * setupSeconds;
    state.counters["first_pct"] = 100.0 * fastest.front() / budget;
    state.counters["cold_first_pct"] = 100.0 * coldFirst / budget;
    state.counters["cold_first_faults"] = (double) coldFirstFaults;
    state.counters["next50_worst_pct"] = 100.0 * *std::max_element (fastest.begin() + 1, fastest.begin() + 51) / budget;
    state.counters["steady_mean_pct"] = 100.0 * steady / 100 / budget;
}
} // namespace

BENCHMARK (insertionCost)->ArgName ("restored")->DenseRange (0, 2)->Unit (benchmark::kMillisecond);
