#include "VoiceTestSignals.h"
#include "engine/HopPlan.h"
#include "engine/VoiceLatency.h"
#include "engine/VoiceLengths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

using namespace voicetest;

namespace
{
struct ClickCase
{
    double sampleRate;
    int blockSize;
    int latency;
};

class ClickDelay : public testing::TestWithParam<ClickCase> {};

// At ratio 1 the band-limit filter's response to a click peaks on the click's
// own sample, so the loudest output sample is the click, voiceLatency late,
// whatever the block size.
TEST_P (ClickDelay, IsTheVoiceLatency)
{
    const auto& c = GetParam();
    ASSERT_EQ (voiceLatency (c.sampleRate), c.latency);
    PitchVoice voice;
    prepareFixed (voice, c.sampleRate, 0, false);
    std::vector<double> input (static_cast<size_t> (c.sampleRate), 0.0);
    const size_t click = input.size() / 3 + 17;
    input[click] = 0.8;

    const auto output = runInBlocks (voice, input, c.blockSize);

    const auto loudest = std::max_element (output.begin(), output.end(), [] (double a, double b) { return std::fabs (a) < std::fabs (b); });
    EXPECT_EQ (loudest - output.begin(), static_cast<long> (click) + c.latency);
    EXPECT_GT (*loudest, 0.5);
}

INSTANTIATE_TEST_SUITE_P (RatesAndBlocks, ClickDelay,
                          testing::Values (ClickCase { 44100.0, 1, 1463 }, ClickCase { 44100.0, 64, 1463 },
                                           ClickCase { 44100.0, 512, 1463 }, ClickCase { 44100.0, 4096, 1463 },
                                           ClickCase { 48000.0, 480, 1595 }, ClickCase { 48000.0, 8192, 1595 },
                                           ClickCase { 96000.0, 1024, 3192 }, ClickCase { 8000.0, 100, 265 },
                                           ClickCase { 400.0, 7, 10 }));

size_t loudestIndex (const std::vector<double>& samples)
{
    return static_cast<size_t> (std::max_element (samples.begin(), samples.end(), [] (double a, double b) { return std::fabs (a) < std::fabs (b); })
                                - samples.begin());
}

// The lag, within `span` of `around`, at which output and input correlate best.
int correlationPeak (const std::vector<double>& input, const std::vector<double>& output, int around, int span)
{
    int best = 0;
    double bestSum = -1.0;
    for (int lag = around - span; lag <= around + span; ++lag)
    {
        double sum = 0.0;
        for (size_t t = static_cast<size_t> (lag); t < output.size(); ++t)
            sum += output[t] * input[t - static_cast<size_t> (lag)];
        if (sum > bestSum)
        {
            bestSum = sum;
            best = lag;
        }
    }
    return best;
}

class WetDelay : public testing::TestWithParam<int> {};

// Whatever the host's block size, the first block included, the voice lags
// by the latency it states: a click near the start comes out loudest there,
// and noise from the first sample on correlates best there.
TEST_P (WetDelay, IsTheStatedLatencyForClickAndNoise)
{
    const int blockSize = GetParam();
    const double rate = 44100.0;
    const int latency = voiceLatency (rate);

    std::vector<double> click (static_cast<size_t> (rate / 2), 0.0);
    click[100] = 0.8;
    PitchVoice clickVoice;
    prepareFixed (clickVoice, rate, 0, false);
    EXPECT_EQ (loudestIndex (runInBlocks (clickVoice, click, blockSize)), 100u + static_cast<size_t> (latency));

    for (const uint32_t seed : { 7u, 11u })
    {
        const auto noise = whiteNoise (static_cast<int> (rate / 2), seed);
        PitchVoice noiseVoice;
        prepareFixed (noiseVoice, rate, 0, false);
        EXPECT_EQ (correlationPeak (noise, runInBlocks (noiseVoice, noise, blockSize), latency, 500), latency) << "seed " << seed;
    }
}

INSTANTIATE_TEST_SUITE_P (BlockSizes, WetDelay, testing::Values (1, 64, 512, 836, 837, 1024, 2048, 4096, 8192, 65536));

// A hop runs once hopThreshold samples wait, so the latency must reach the
// longest threshold less one; at the lowest ratio it is exactly that. Fed
// one sample per call, the voice then holds nothing queued just before each
// hop: the first sample a hop builds is due on the call that runs it.
TEST (VoiceLatency, CoversTheLongestHopThreshold)
{
    VoiceSettings lowest;
    lowest.rule.mode = RatioMode::KeyboardModu;
    lowest.rule.semitones = -12;
    lowest.rule.keyboardValue = -2.0;
    lowest.rule.detune = -1.0;
    for (const double rate : { 400.0, 8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0, 384000.0, 768000.0 })
    {
        SCOPED_TRACE (rate);
        PitchVoice voice;
        prepareWith (voice, rate, lowest);
        ASSERT_EQ (voice.ratio(), lowestRatio());

        HopPlan plan;
        plan.configure (voiceLengthsAt (rate), lowestRatio());
        plan.setRatio (voice.ratio());
        EXPECT_EQ (voice.latency(), voiceLatency (rate));
        EXPECT_EQ (plan.hopThreshold() - 1, voiceLatency (rate));

        const double silence = 0.0;
        double unused = 0.0;
        int leastQueued = voice.latency();
        for (int t = 0; t < plan.hopThreshold() + 3 * plan.outputHop(); ++t)
        {
            voice.process (&silence, &unused, 1);
            leastQueued = std::min (leastQueued, voice.queuedOutputSpan());
        }
        EXPECT_EQ (leastQueued, 0);
    }
}

// There the voice passes its input through, unchanged and undelayed.
TEST (VoiceLatency, IsZeroWhereTheVoiceDoesNotRun)
{
    const auto input = whiteNoise (300);
    for (const double rate : { 0.0, 1.0, 300.0, 399.9, -44100.0, 768001.0, std::nan (""), static_cast<double> (INFINITY) })
    {
        SCOPED_TRACE (rate);
        EXPECT_EQ (voiceLatency (rate), 0);
        PitchVoice voice;
        prepareFixed (voice, rate, 7, true);
        EXPECT_EQ (voice.latency(), 0);
        EXPECT_EQ (runInBlocks (voice, input, 64), input);
        EXPECT_FALSE (voice.sounding());
    }
}
} // namespace
