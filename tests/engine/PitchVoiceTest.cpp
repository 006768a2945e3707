#include "VoiceTestSignals.h"
#include "engine/HopPlan.h"
#include "engine/VoiceLatency.h"
#include "engine/VoiceLengths.h"
#include "engine/VoiceStreams.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

using namespace voicetest;

namespace
{
constexpr double rate = 44100.0;

// The hop a voice at the rate plans for a ratio.
HopPlan planFor (double sampleRate, double ratio)
{
    HopPlan plan;
    plan.configure (voiceLengthsAt (sampleRate), lowestRatio());
    plan.setRatio (ratio);
    return plan;
}

// Input samples a sounding voice holds buffered. The output lags the input
// by exactly the latency, and the oldest buffered sample comes out right
// after the queued output (silence included): so the queue spans all of the
// latency but the buffered input.
int bufferedInput (const PitchVoice& voice)
{
    return voice.latency() - voice.queuedOutputSpan();
}

// Samples a voice at the rate takes in before its input buffer is full.
int inputCapacity (double sampleRate)
{
    VoiceStreams streams;
    streams.allocate (voiceLengthsAt (sampleRate), voiceLatency (sampleRate));
    return streams.capacity();
}

// A second of constant input, then a restart: the restart aligns as a
// prepare does, but the aligning hop finds earlier input where a prepare
// leaves zeros. With every buffered sample and the last segment nonzero,
// every sample the streams build is nonzero, and every sample answered with
// silence is exactly 0.0.
constexpr int constantRun = 44100;

void restartAfterConstantInput (PitchVoice& voice, const VoiceSettings& settings, int blockSize)
{
    prepareWith (voice, rate, settings);
    runInBlocks (voice, std::vector<double> (constantRun, 1.0), blockSize);
    voice.retune (settings, Retuning::Restart);
}

struct AlignmentCase
{
    int blockSize;
    int leadingSilence;
};

// At 44100 Hz the latency is 1463 samples and, at ratio 1, the aligning hop
// ends 1101 samples after its first input sample. A first block of c <= 264
// samples finds 1101 - c of them pre-filled and the hop's first 264 - c
// outputs discarded: 1463 - 1101 + 264 = 626 samples of silence. A 512-sample
// block keeps the whole hop: 1463 - 589. Longer first blocks align on their
// first 836 samples, which keeps the 265 pre-filled samples the first search
// needs: 1463 - 265.
class StartUpAlignment : public testing::TestWithParam<AlignmentCase> {};

// A freshly prepared voice, fed the same blocks, queues exactly as much at
// every call as the restarted one.
TEST_P (StartUpAlignment, AnswersWithTheLatencysSilenceThenNeverRunsShort)
{
    const auto& c = GetParam();
    const VoiceSettings settings = fixedSettings (0, false);
    PitchVoice restarted, prepared;
    restartAfterConstantInput (restarted, settings, c.blockSize);
    prepareWith (prepared, rate, settings);
    ASSERT_EQ (restarted.latency(), 1463);
    ASSERT_FALSE (restarted.sounding());
    ASSERT_FALSE (prepared.sounding());

    const std::vector<double> input (10 * 44100, 1.0);
    std::vector<double> output (input.size());
    std::vector<double> preparedOutput (input.size());
    for (size_t start = 0; start < input.size(); start += static_cast<size_t> (c.blockSize))
    {
        const int count = static_cast<int> (std::min (input.size() - start, static_cast<size_t> (c.blockSize)));
        restarted.process (input.data() + start, output.data() + start, count);
        prepared.process (input.data() + start, preparedOutput.data() + start, count);
        ASSERT_EQ (restarted.queuedOutputSpan(), prepared.queuedOutputSpan()) << "block at " << start;
    }
    EXPECT_TRUE (restarted.sounding());
    EXPECT_TRUE (prepared.sounding());

    for (size_t t = 0; t < output.size(); ++t)
        ASSERT_EQ (output[t] == 0.0, t < static_cast<size_t> (c.leadingSilence)) << "sample " << t;
}

INSTANTIATE_TEST_SUITE_P (BlockSizes, StartUpAlignment,
                          testing::Values (AlignmentCase { 1, 626 }, AlignmentCase { 64, 626 },
                                           AlignmentCase { 256, 626 }, AlignmentCase { 512, 874 },
                                           AlignmentCase { 836, 1198 },
                                           AlignmentCase { 837, 1198 }, AlignmentCase { 4096, 1198 },
                                           AlignmentCase { 65536, 1198 }));

// A call without samples aligns on pre-filled input alone: its hop runs and
// all of its output is discarded, leaving one hop less than the threshold
// buffered and nothing but silence queued. The splice lands one sample on,
// so the first output after the silence comes from the input exactly the
// latency earlier. Checked on a prepared voice and, where the queue's
// content tells silence from output, on a restarted one.
TEST (StartUpAlignment, AnEmptyCallAlignsAndDropsItsHopCompletely)
{
    const VoiceSettings settings = fixedSettings (0, false);
    const HopPlan plan = planFor (rate, 1.0);
    PitchVoice prepared, restarted;
    prepareWith (prepared, rate, settings);
    restartAfterConstantInput (restarted, settings, 512);
    double unused = 0.0;

    for (auto* voice : { &prepared, &restarted })
    {
        voice->process (&unused, &unused, 0);
        EXPECT_TRUE (voice->sounding());
        EXPECT_EQ (bufferedInput (*voice), plan.hopThreshold() - plan.outputHop());
    }
    const int silence = restarted.queuedOutputSpan();
    ASSERT_EQ (prepared.queuedOutputSpan(), silence);

    // One sample per call: each hop runs once a hop's worth more has
    // arrived, and adds a hop to the queue.
    const int count = silence + plan.outputHop();
    std::vector<double> output (static_cast<size_t> (count));
    for (int t = 0; t < count; ++t)
    {
        const double one = 1.0;
        const int before = restarted.queuedOutputSpan();
        restarted.process (&one, &output[static_cast<size_t> (t)], 1);
        prepared.process (&one, &unused, 1);
        const int added = restarted.queuedOutputSpan() - (before - 1);
        ASSERT_EQ (added, (t + 1) % plan.outputHop() == 0 ? plan.outputHop() : 0) << "call " << t;
        ASSERT_EQ (prepared.queuedOutputSpan(), restarted.queuedOutputSpan()) << "call " << t;
    }
    for (int t = 0; t < count; ++t)
        ASSERT_EQ (output[static_cast<size_t> (t)] == 0.0, t < silence) << "sample " << t;

    // Output and input count from the prepare; the restarted voice took in
    // the constant run before it.
    const auto preparedSource = prepared.sources().sourceOf (silence);
    const auto restartedSource = restarted.sources().sourceOf (constantRun + silence);
    ASSERT_TRUE (preparedSource.has_value());
    ASSERT_TRUE (restartedSource.has_value());
    EXPECT_EQ (preparedSource->input, silence - prepared.latency());
    EXPECT_EQ (restartedSource->input, constantRun + silence - restarted.latency());
}

VoiceSettings keyboardForceSettings()
{
    VoiceSettings settings;
    settings.rule.mode = RatioMode::KeyboardForce;
    settings.rule.semitones = -10;
    settings.rule.keyboardValue = 0.0;
    return settings;
}

struct ShortenedHopCase
{
    std::string name;
    // Input before a restart; none for a freshly prepared voice.
    std::vector<double> earlierInput;
};

void PrintTo (const ShortenedHopCase& c, std::ostream* os)
{
    *os << c.name;
}

class ShortenedAligningHop : public testing::TestWithParam<ShortenedHopCase> {};

// In "Keyboard-Force Mode" a fifth below and more, the aligning hop is long
// enough to run the detector, which can shorten the hop below the output the
// alignment meant to discard: the silent pre-fill of a prepared voice reads
// as A sharp, and so does the pre-fill a restart leaves after an A sharp, and
// the shift jumps up. The drop stops at what is queued: the call's sample
// and then exactly the queued span are silence, and where the pre-fill is
// audible the next hop's output follows at once.
TEST_P (ShortenedAligningHop, DropsOnlyWhatIsQueued)
{
    const auto& c = GetParam();
    const VoiceSettings settings = keyboardForceSettings();
    PitchVoice voice;
    prepareWith (voice, rate, settings);
    if (! c.earlierInput.empty())
    {
        runInBlocks (voice, c.earlierInput, 512);
        voice.retune (settings, Retuning::Restart);
    }
    const int plannedDrop = planFor (rate, settings.rule.ratioFor (0)).outputHop() - 1;

    const auto input = sine (196.0, rate, 4001);
    std::vector<double> output (input.size(), 1.0);
    voice.process (input.data(), output.data(), 1);
    ASSERT_LT (planFor (rate, voice.ratio()).outputHop(), plannedDrop);
    EXPECT_EQ (output[0], 0.0);
    const size_t silenceEnd = 1 + static_cast<size_t> (voice.queuedOutputSpan());

    for (size_t start = 1; start < input.size(); start += 400)
    {
        const int count = static_cast<int> (std::min<size_t> (400, input.size() - start));
        voice.process (input.data() + start, output.data() + start, count);
        ASSERT_GE (voice.queuedOutputSpan(), 0);
        ASSERT_GE (bufferedInput (voice), 0);
    }
    for (const double y : output)
        ASSERT_TRUE (std::isfinite (y));
    for (size_t t = 0; t < silenceEnd; ++t)
        ASSERT_EQ (output[t], 0.0) << "sample " << t;
    if (! c.earlierInput.empty())
    {
        EXPECT_NE (output[silenceEnd], 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P (PreFills, ShortenedAligningHop,
                          testing::Values (ShortenedHopCase { "Silence", {} },
                                           ShortenedHopCase { "EarlierASharp", sine (466.16, rate, 22050) }),
                          [] (const auto& info) { return info.param.name; });

struct RestartCase
{
    std::string name;
    std::function<void (PitchVoice&, const VoiceSettings&)> restart;
    bool earlierInput;
};

void PrintTo (const RestartCase& c, std::ostream* os)
{
    *os << c.name;
}

class AligningPreFill : public testing::TestWithParam<RestartCase> {};

// The aligning hop splices from the pre-filled region: earlier input after a
// restart of the streams, zeros wherever the voice starts from silence.
TEST_P (AligningPreFill, IsEarlierInputOnlyAfterARestartOfTheStreams)
{
    const auto& c = GetParam();
    const VoiceSettings settings = fixedSettings (0, false);
    PitchVoice voice;
    prepareWith (voice, rate, settings);
    runInBlocks (voice, sine (441.0, rate, 4000), 500);
    c.restart (voice, settings);
    EXPECT_FALSE (voice.sounding());

    const auto output = runInBlocks (voice, std::vector<double> (1000, 0.0), 64);
    const double loudest = std::fabs (*std::max_element (output.begin(), output.end(), [] (double a, double b) { return std::fabs (a) < std::fabs (b); }));
    if (c.earlierInput)
    {
        EXPECT_GT (loudest, 0.1);
    }
    else
    {
        EXPECT_LT (loudest, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Restarts, AligningPreFill,
    testing::Values (RestartCase { "Restart", [] (PitchVoice& v, const VoiceSettings& s) { v.retune (s, Retuning::Restart); }, true },
                     RestartCase { "FromSilence", [] (PitchVoice& v, const VoiceSettings& s) { v.retune (s, Retuning::FromSilence); }, false },
                     RestartCase { "Reset", [] (PitchVoice& v, const VoiceSettings&) { v.reset(); }, false },
                     RestartCase { "PrepareAgain", [] (PitchVoice& v, const VoiceSettings&) { v.prepare (rate, lowestRatio()); }, false }),
    [] (const auto& info) { return info.param.name; });

// A block longer than the free input capacity is split where the capacity
// ends; the same input handed over in exactly those pieces gives the same
// output, from the same hops.
TEST (Chunking, LongBlocksEqualTheSameInputInSmallerCalls)
{
    const auto input = harmonicPhrase ({ 220.0, 246.94, 261.63 }, rate, 6000);
    PitchVoice whole, pieces;
    prepareHarmony (whole, rate);
    prepareHarmony (pieces, rate);

    std::vector<double> wholeOutput (input.size());
    whole.process (input.data(), wholeOutput.data(), static_cast<int> (input.size()));

    std::vector<double> piecesOutput (input.size());
    const int capacity = inputCapacity (rate);
    int calls = 0;
    for (size_t done = 0; done < input.size(); ++calls)
    {
        const int buffered = pieces.sounding() ? bufferedInput (pieces) : 0;
        const int count = std::min (static_cast<int> (input.size() - done), capacity - buffered);
        pieces.process (input.data() + done, piecesOutput.data() + done, count);
        done += static_cast<size_t> (count);
    }

    EXPECT_GT (calls, 5);
    EXPECT_EQ (wholeOutput, piecesOutput);
    EXPECT_EQ (whole.ratio(), pieces.ratio());
    EXPECT_EQ (whole.queuedOutputSpan(), pieces.queuedOutputSpan());
    EXPECT_EQ (whole.detectedFrequency(), pieces.detectedFrequency());
    // Every hop, the last splice included, read the same input.
    const int64_t end = static_cast<int64_t> (input.size()) + whole.queuedOutputSpan();
    int found = 0;
    for (int64_t t = 0; t < end; ++t)
    {
        const auto a = whole.sources().sourceOf (t);
        const auto b = pieces.sources().sourceOf (t);
        ASSERT_EQ (a.has_value(), b.has_value()) << "sample " << t;
        if (! a)
            continue;
        ++found;
        ASSERT_EQ (a->input, b->input) << "sample " << t;
        ASSERT_EQ (a->ratio, b->ratio) << "sample " << t;
        ASSERT_EQ (a->voiced, b->voiced) << "sample " << t;
    }
    EXPECT_GT (found, static_cast<int> (input.size()) / 2);
}

// Taking over a voice with its own channel's history, the new voice answers
// the same input to the bit. With another channel's history, the queued
// output is the same and what follows is built from the other channel.
TEST (VoiceTakeOver, AnswersAlikeFromTheQueueOnAndFromTheReplacedHistoryAfter)
{
    const auto first = harmonicPhrase ({ 220.0, 261.63 }, rate, 8000);
    const auto second = whiteNoise (static_cast<int> (first.size()), 3);
    const size_t split = 10000;
    PitchVoice original;
    prepareHarmony (original, rate);
    runInBlocks (original, std::vector<double> (first.begin(), first.begin() + static_cast<long> (split)), 256);
    ASSERT_TRUE (original.sounding());
    ASSERT_GE (split, static_cast<size_t> (original.historyLength()));

    const auto takeOverWith = [&] (const std::vector<double>& history) {
        PitchVoice voice;
        prepareHarmony (voice, rate, 2, 3);
        voice.takeOver (original, history.data() + split);
        return voice;
    };
    PitchVoice same = takeOverWith (first);
    PitchVoice other = takeOverWith (second);
    EXPECT_TRUE (same.sounding());
    EXPECT_EQ (same.latency(), original.latency());
    EXPECT_EQ (same.queuedOutputSpan(), original.queuedOutputSpan());
    EXPECT_EQ (other.queuedOutputSpan(), original.queuedOutputSpan());
    EXPECT_EQ (same.ratio(), original.ratio());
    const size_t queued = static_cast<size_t> (original.queuedOutputSpan());

    const std::vector<double> rest (first.begin() + static_cast<long> (split), first.end());
    const auto expected = runInBlocks (original, rest, 256);
    EXPECT_EQ (runInBlocks (same, rest, 256), expected);

    const auto fromOther = runInBlocks (other, rest, 256);
    ASSERT_GT (fromOther.size(), queued + 1000);
    for (size_t t = 0; t < queued; ++t)
        ASSERT_EQ (fromOther[t], expected[t]) << "sample " << t;
    const std::vector<double> after (fromOther.begin() + static_cast<long> (queued), fromOther.begin() + static_cast<long> (queued) + 1000);
    EXPECT_NE (after, std::vector<double> (expected.begin() + static_cast<long> (queued), expected.begin() + static_cast<long> (queued) + 1000));
}
} // namespace
