// The voice says where each output sample came from: the input position a
// hop read it from. A later stage finds the true source of a click or an
// attack in the output from the map alone, at any block size.

#include "VoiceTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <vector>

namespace
{
constexpr double rate = 44100.0;

// The output with each sample's source, read from the map right after the
// call that returned it.
struct MappedRun
{
    std::vector<double> output;
    std::vector<std::optional<SourceMap::Source>> sources;
};

MappedRun runMapped (PitchVoice& voice, const std::vector<double>& input, int blockSize)
{
    MappedRun run { std::vector<double> (input.size()), {} };
    run.sources.reserve (input.size());
    for (size_t start = 0; start < input.size(); start += static_cast<size_t> (blockSize))
    {
        const int count = static_cast<int> (std::min (input.size() - start, static_cast<size_t> (blockSize)));
        voice.process (input.data() + start, run.output.data() + start, count);
        for (int k = 0; k < count; ++k)
            run.sources.push_back (voice.sources().sourceOf (static_cast<int64_t> (start) + k));
    }
    return run;
}

// The input position a source names nearest `target`; inside a crossfade
// either of its two may carry it.
double nearestPosition (const SourceMap::Source& source, double target)
{
    if (source.crossfadeWeight > 0.0 && std::fabs (source.crossfadeInput - target) < std::fabs (source.input - target))
        return source.crossfadeInput;
    return source.input;
}

// The input position of output position n + offset (|offset| <= 0.5),
// between the positions the map names for n and its neighbour, where both
// lie in one run of input.
double positionBetween (const MappedRun& run, size_t n, double offset, double target)
{
    const double at = nearestPosition (*run.sources[n], target);
    const size_t neighbour = offset < 0.0 ? n - 1 : n + 1;
    if (! run.sources[neighbour].has_value())
        return at;
    const double next = nearestPosition (*run.sources[neighbour], target);
    if (std::fabs (next - at) > 3.0)
        return at;
    return at + std::fabs (offset) * (next - at);
}

struct MapCase
{
    int semitones;
    bool transientMode;
    int blockSize;
};

std::ostream& operator<< (std::ostream& os, const MapCase& c)
{
    return os << c.semitones << " semitones, fix " << (c.transientMode ? "on" : "off") << ", blocks of " << c.blockSize;
}

class SourceMapOfVoice : public testing::TestWithParam<MapCase> {};

// Each output position where `signal` peaks, between samples: loud against
// its loudest, not a faint copy inside a crossfade.
struct Peak
{
    size_t sample;
    double offset;
};

std::vector<Peak> peaksOf (const std::vector<double>& signal)
{
    double loudest = 0.0;
    for (const double y : signal)
        loudest = std::max (loudest, std::fabs (y));
    std::vector<Peak> peaks;
    for (size_t n = 1; n + 1 < signal.size(); ++n)
    {
        const double before = std::fabs (signal[n - 1]);
        const double at = std::fabs (signal[n]);
        const double after = std::fabs (signal[n + 1]);
        if (at < 0.6 * loudest || at < before || at < after)
            continue;
        const double curvature = before - 2.0 * at + after;
        peaks.push_back ({ n, curvature < 0.0 ? 0.5 * (before - after) / curvature : 0.0 });
    }
    return peaks;
}

void expectPeaksMappedTo (const MappedRun& run, const std::vector<double>& signal, const std::vector<double>& positions,
                          size_t atLeast)
{
    const auto peaks = peaksOf (signal);
    EXPECT_GE (peaks.size(), atLeast);
    for (const auto& peak : peaks)
    {
        const size_t n = peak.sample;
        ASSERT_TRUE (run.sources[n].has_value()) << "output " << n;
        double error = std::numeric_limits<double>::infinity();
        for (const double p : positions)
            error = std::min (error, std::fabs (positionBetween (run, n, peak.offset, p) - p));
        EXPECT_LE (error, 1.0) << "output " << n << " reads input " << run.sources[n]->input;
    }
}

// Clicks a prime number of samples apart, so that they fall at every phase
// of the hops.
TEST_P (SourceMapOfVoice, NamesTheInputClickOfEveryOutputClick)
{
    const auto& c = GetParam();
    std::vector<double> input (static_cast<size_t> (rate * 1.5), 0.0);
    std::vector<double> clicks;
    for (size_t n = 2000; n < input.size(); n += 997)
    {
        input[n] = 1.0;
        clicks.push_back (static_cast<double> (n));
    }

    PitchVoice voice;
    voicetest::prepareFixed (voice, rate, c.semitones, c.transientMode);
    const MappedRun run = runMapped (voice, input, c.blockSize);
    // An octave down skips half the input, and with it up to half the clicks.
    expectPeaksMappedTo (run, run.output, clicks, clicks.size() / 3);
}

// Notes that start at full level after a rest and stop dead: where the
// output steps as sharply as an input attack or stop, the map names it. A
// step shows as a click in the difference from one sample to the next.
TEST_P (SourceMapOfVoice, NamesTheInputAttackOfEveryOutputAttack)
{
    const auto& c = GetParam();
    const double notes[] { 220.0, 293.66, 196.0, 329.63, 261.63 };
    const int on = static_cast<int> (rate * 0.25);
    const int rest = static_cast<int> (rate * 0.15);
    std::vector<double> input (static_cast<size_t> (rest), 0.0);
    std::vector<double> steps;
    for (const double f0 : notes)
    {
        steps.push_back (static_cast<double> (input.size()));
        for (int n = 0; n < on; ++n)
        {
            const double phase = 2.0 * testsignals::pi * f0 * n / rate;
            input.push_back (0.5 * std::cos (phase) + 0.2 * std::cos (2.0 * phase));
        }
        steps.push_back (static_cast<double> (input.size()));
        input.insert (input.end(), static_cast<size_t> (rest), 0.0);
    }

    PitchVoice voice;
    voicetest::prepareFixed (voice, rate, c.semitones, c.transientMode);
    const MappedRun run = runMapped (voice, input, c.blockSize);
    std::vector<double> differences (run.output.size(), 0.0);
    for (size_t n = 1; n < differences.size(); ++n)
        differences[n] = run.output[n] - run.output[n - 1];
    // A step between two samples lies half a sample before the later one.
    for (double& step : steps)
        step -= 0.5;
    expectPeaksMappedTo (run, differences, steps, 2);
}

INSTANTIATE_TEST_SUITE_P (IntervalsAndBlocks, SourceMapOfVoice,
                          testing::Values (MapCase { 7, true, 64 }, MapCase { 7, false, 512 }, MapCase { -5, true, 1 },
                                           MapCase { -12, true, 4096 }, MapCase { 12, false, 333 },
                                           MapCase { 0, true, 8192 }));

// Mid-note hops read voiced input; mid-rest hops do not.
TEST (SourceMap, SaysWhetherTheHopWasVoiced)
{
    std::vector<double> input = testsignals::harmonicPhrase ({ 220.0, 330.0 }, rate, static_cast<int> (rate * 0.4));
    input.insert (input.begin() + static_cast<long> (rate * 0.4), static_cast<size_t> (rate * 0.4), 0.0);

    PitchVoice voice;
    voicetest::prepareFixed (voice, rate, 4, true);
    const MappedRun run = runMapped (voice, input, 256);
    const auto latency = static_cast<size_t> (voice.latency());
    for (const double at : { 0.25, 1.05 })
    {
        const auto n = static_cast<size_t> (at * rate) + latency;
        ASSERT_TRUE (run.sources[n].has_value());
        EXPECT_TRUE (run.sources[n]->voiced) << "note at " << at << " s";
    }
    const auto inRest = static_cast<size_t> (0.65 * rate) + latency;
    ASSERT_TRUE (run.sources[inRest].has_value());
    EXPECT_FALSE (run.sources[inRest]->voiced);
}

// Before the first hop the voice answers with silence, which came from nowhere.
TEST (SourceMap, HasNoSourceForTheSilenceBeforeTheFirstHop)
{
    PitchVoice voice;
    voicetest::prepareFixed (voice, rate, 7, true);
    const MappedRun run = runMapped (voice, std::vector<double> (200, 0.5), 50);
    for (const auto& source : run.sources)
        EXPECT_FALSE (source.has_value());
}
} // namespace
