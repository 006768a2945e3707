#include "VoiceTestSignals.h"
#include "engine/VoiceLatency.h"

#include <gtest/gtest.h>

using namespace voicetest;

namespace
{
struct PitchCase
{
    int semitones;
    bool transientMode;
    double expectedHz;
};

class OutputPitch : public testing::TestWithParam<PitchCase> {};

// The output runs at the input pitch times readStep (not exactly the ratio:
// outputHop is truncated), and in time with the input, without shortfalls.
TEST_P (OutputPitch, IsTheInputPitchTimesTheReadStep)
{
    const auto& c = GetParam();
    const double rate = 44100.0;
    PitchVoice voice;
    prepareFixed (voice, rate, c.semitones, c.transientMode);

    const auto output = runInBlocks (voice, sine (441.0, rate, 3 * 44100), 512);

    const size_t settled = 2 * 44100;
    EXPECT_NEAR (zeroCrossingFrequency (output, settled, output.size(), rate), c.expectedHz, 0.05);
    EXPECT_EQ (std::count (output.begin() + static_cast<long> (settled), output.end(), 0.0), 0);
}

INSTANTIATE_TEST_SUITE_P (Intervals, OutputPitch,
                          testing::Values (PitchCase { 7, false, 661.5 },
                                           PitchCase { 7, true, 661.5 },
                                           PitchCase { -12, false, 220.5 },
                                           PitchCase { -12, true, 220.5 },
                                           PitchCase { 12, false, 882.0 },
                                           PitchCase { 0, false, 441.0 }));

// With the pre-fill being silence, the first search finds an exact match at
// candidate 1; at ratio 1 the previous offset always matches itself, so the
// offset never grows again.
TEST (SpliceOffset, SettlesOnOneFromSilenceAtUnison)
{
    PitchVoice voice;
    prepareFixed (voice, 44100.0, 0, false);
    const auto input = whiteNoise (264 * 40);
    double output[264];

    for (size_t hop = 0; hop < 40; ++hop)
    {
        voice.process (input.data() + 264 * hop, output, 264);
        ASSERT_EQ (voice.spliceOffset, 1) << "hop " << hop;
    }
}

// The continuation of a segment starting at 3 is planted as the run that
// ends before each listed candidate. Shifting down an octave keeps the
// continuation itself out of the candidates' reach.
struct SearchCase
{
    std::vector<int> plantedCandidates;
    double amplitude;
    int expected;
};

class SpliceSearch : public testing::TestWithParam<SearchCase> {};

TEST_P (SpliceSearch, PicksTheFirstBestMatch)
{
    const auto& c = GetParam();
    PitchVoice voice;
    prepareFixed (voice, 44100.0, -12, false);
    const auto noise = whiteNoise (static_cast<int> (voice.inputBuffer.size()), 3);
    std::transform (noise.begin(), noise.end(), voice.inputBuffer.begin(), [&] (double s) { return c.amplitude * s; });

    const int previous = 3;
    const auto continuation = voice.inputBuffer.begin() + previous + voice.leadLength;
    for (const int candidate : c.plantedCandidates)
        std::copy (continuation, continuation + voice.crossfadeLength,
                   voice.inputBuffer.begin() + voice.outputHop - voice.crossfadeLength + candidate);

    EXPECT_EQ (voice.findSpliceOffset (previous), c.expected);
}

INSTANTIATE_TEST_SUITE_P (Cases, SpliceSearch,
                          testing::Values (SearchCase { { 400 }, 1.0, 400 },
                                           SearchCase { { 836 }, 1.0, 836 },
                                           SearchCase { { 700, 90 }, 1.0, 90 },
                                           // every sum at or above the initial minimum
                                           SearchCase { {}, 1.0e4, 0 }));

// The reference runs its own filter over the stream the voice's filter sees:
// 1036 samples of silent pre-fill, then the input. Matching the sample count
// keeps the filters' alternating anti-denormal offsets in phase; what remains
// is the rounding of crossfades between equal samples. The first block finds
// hopThreshold - 64 samples pre-filled and keeps the aligning hop's last 64
// outputs; silence makes up the rest of the latency. That hop starts one
// sample early (its splice offset is still 0), so the comparison starts with
// the next hop.
TEST (UnisonWithoutTransients, IsTheBandLimitedInputDelayedByTheVoiceLatency)
{
    const double rate = 44100.0;
    const int preFill = 1036;
    const int delay = voiceLatency (rate);
    PitchVoice voice;
    prepareFixed (voice, rate, 0, false);
    const int silence = delay - (voice.hopThreshold - 64) - 64 + voice.outputHop;
    const auto input = harmonicPhrase ({ 196.0, 311.13, 523.25 }, rate, 20000);

    const auto output = runInBlocks (voice, input, 64);

    std::vector<double> reference (static_cast<size_t> (preFill), 0.0);
    reference.insert (reference.end(), input.begin(), input.end());
    BandLimitLowPass filter;
    filter.configure (rate, 0.49 * rate);
    filter.filterInPlace (static_cast<int32_t> (reference.size()), reference.data());

    for (int t = 0; t < silence; ++t)
        ASSERT_EQ (output[static_cast<size_t> (t)], 0.0) << t;
    for (size_t t = static_cast<size_t> (silence + 64); t < output.size(); ++t)
        ASSERT_NEAR (output[t], reference[t + preFill - static_cast<size_t> (delay)], 1e-12) << t;
    EXPECT_EQ (voice.spliceOffset, 1);
}

// The segment's entry 0 is the last filtered sample from before the retune;
// it is the first sample the voice delivers after the silence.
TEST (SegmentStart, CarriesTheLastFilteredSampleAcrossARetune)
{
    PitchVoice voice;
    prepareFixed (voice, 44100.0, 0, false);
    runInBlocks (voice, sine (441.0, 44100.0, 5000), 512);
    const double lastFiltered = voice.segment.back();
    ASSERT_NE (lastFiltered, 0.0);

    voice.retune();
    const auto output = runInBlocks (voice, std::vector<double> (2048, 0.0), 512);

    const auto first = std::find_if (output.begin(), output.end(), [] (double s) { return s != 0.0; });
    ASSERT_NE (first, output.end());
    EXPECT_EQ (*first, lastFiltered);
}
} // namespace
