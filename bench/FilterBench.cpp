#include "TestSignals.h"
#include "filters/BandLimitLowPass.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
constexpr double sampleRate = 44100.0;

// Per-sample cost of the four-section band-limit chain over one segment.
void bandLimitFilterInPlace (benchmark::State& state)
{
    const auto count = static_cast<int32_t> (state.range (0));
    BandLimitLowPass filter;
    filter.configure (sampleRate, 0.25 * sampleRate);
    std::vector<double> samples = testsignals::sine (0.1 * sampleRate / (2.0 * testsignals::pi), sampleRate, count, 1.0);

    for (auto _ : state)
    {
        filter.filterInPlace (count, samples.data());
        benchmark::DoNotOptimize (samples.data());
        benchmark::ClobberMemory();
    }
    state.counters["perSample"] = benchmark::Counter (static_cast<double> (state.iterations()) * count,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A retune: the prototype is cached, so this is the transform and the section
// assignment. Alternating cutoffs make every call a real redesign.
void bandLimitRedesign (benchmark::State& state)
{
    BandLimitLowPass filter;
    filter.configure (sampleRate, 0.49 * sampleRate);
    const double cutoffs[] = { 0.25 * sampleRate, 0.49 * sampleRate / 1.5 };
    size_t next = 0;

    for (auto _ : state)
    {
        filter.configure (sampleRate, cutoffs[next]);
        next ^= 1;
        benchmark::DoNotOptimize (filter.chain);
    }
}

// The first design of a filter object, prototype included, for comparison.
void bandLimitFirstDesign (benchmark::State& state)
{
    for (auto _ : state)
    {
        BandLimitLowPass filter;
        filter.configure (sampleRate, 0.25 * sampleRate);
        benchmark::DoNotOptimize (filter.chain);
    }
}
}

BENCHMARK (bandLimitFilterInPlace)->Arg (264)->Arg (4096);
BENCHMARK (bandLimitRedesign)->Unit (benchmark::kMicrosecond);
BENCHMARK (bandLimitFirstDesign)->Unit (benchmark::kMicrosecond);
