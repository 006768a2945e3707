#include "TestSignals.h"
#include "engine/HopPlan.h"
#include "engine/PitchDetection.h"
#include "engine/PitchVoice.h"
#include "engine/RatioRange.h"
#include "engine/VoiceLatency.h"
#include "engine/VoiceStreams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

using namespace testsignals;

namespace
{
constexpr double rate = 44100.0;

// A voice's streams at the rate, as its prepare allocates them.
VoiceStreams streamsAt (double sampleRate)
{
    VoiceStreams streams;
    streams.allocate (voiceLengthsAt (sampleRate), voiceLatency (sampleRate));
    return streams;
}

// The hop a voice at the rate plans for a ratio.
HopPlan planFor (double sampleRate, double ratio)
{
    HopPlan plan;
    plan.configure (voiceLengthsAt (sampleRate), lowestRatio());
    plan.setRatio (ratio);
    return plan;
}

std::vector<double> ramp (int count, double first)
{
    std::vector<double> values (static_cast<size_t> (count));
    std::iota (values.begin(), values.end(), first);
    return values;
}

struct LengthCase
{
    double sampleRate;
    int lead, crossfade, segment, maxLag, analysisWindow, maxPeriod, integration, detection;
};

class LengthsAndBuffers : public testing::TestWithParam<LengthCase> {};

// The output queue also holds the latency's worth: before a chunk is
// answered it holds only output due after the previous chunk.
TEST_P (LengthsAndBuffers, FollowTheSampleRate)
{
    const auto& c = GetParam();
    const VoiceLengths lengths = voiceLengthsAt (c.sampleRate);
    EXPECT_EQ (lengths.lead, c.lead);
    EXPECT_EQ (lengths.crossfade, c.crossfade);
    EXPECT_EQ (lengths.segment, c.segment);
    EXPECT_EQ (lengths.maxLag, c.maxLag);
    EXPECT_EQ (lengths.analysisWindow, c.analysisWindow);
    EXPECT_EQ (lengths.maxPeriod, c.maxPeriod);
    EXPECT_EQ (lengths.integration, c.integration);
    EXPECT_EQ (lengths.detectionInterval, c.detection);

    const int stream = 4 * c.segment + 2 * c.maxLag;
    const VoiceStreams streams = streamsAt (c.sampleRate);
    EXPECT_EQ (streams.capacity(), stream);
    EXPECT_EQ (streams.queueCapacity(), stream + voiceLatency (c.sampleRate));
    EXPECT_EQ (streams.analysisCapacity(), 4 * c.analysisWindow);

    // A takeover replaces every buffered sample of either history.
    PitchVoice voice;
    voice.prepare (c.sampleRate, lowestRatio());
    EXPECT_EQ (voice.historyLength(), std::max (stream, 4 * c.analysisWindow));

    PitchDetection detection;
    detection.prepare (c.sampleRate, lengths);
    EXPECT_EQ (detection.normalisedDifferences()[0], 1.0);
}

INSTANTIATE_TEST_SUITE_P (CommonRates, LengthsAndBuffers,
                          testing::Values (LengthCase { 44100.0, 154, 110, 264, 837, 1675, 837, 460, 352 },
                                           LengthCase { 48000.0, 168, 120, 288, 912, 1824, 912, 501, 384 }));

TEST (VoiceStreams, RestartZeroesAndKeepsTheBuffersReleaseFreesThem)
{
    VoiceStreams streams = streamsAt (rate);
    const int capacity = streams.capacity();
    const int queueCapacity = streams.queueCapacity();
    const int analysisCapacity = streams.analysisCapacity();
    const auto input = whiteNoise (500);
    streams.align (0, 400, 600, 1000);
    streams.append (input.data(), 500);
    streams.commitQueued (100);
    std::vector<double> output (50);
    streams.readOutput (output.data(), 50);

    streams.restart();
    EXPECT_EQ (streams.capacity(), capacity);
    EXPECT_EQ (streams.queueCapacity(), queueCapacity);
    EXPECT_EQ (streams.analysisCapacity(), analysisCapacity);
    EXPECT_EQ (streams.inputFill(), 0);
    EXPECT_EQ (streams.analysisFill(), 0);
    EXPECT_EQ (streams.outputFill(), 0);
    EXPECT_EQ (streams.silenceDue(), 0);
    EXPECT_EQ (streams.received(), 0);
    EXPECT_EQ (streams.returned(), 0);
    EXPECT_TRUE (std::all_of (streams.input(), streams.input() + capacity, [] (double s) { return s == 0.0; }));
    EXPECT_TRUE (std::all_of (streams.analysis(), streams.analysis() + analysisCapacity, [] (double s) { return s == 0.0; }));

    streams.release();
    EXPECT_EQ (streams.capacity(), 0);
    EXPECT_EQ (streams.queueCapacity(), 0);
    EXPECT_EQ (streams.analysisCapacity(), 0);
}

struct AlignCase
{
    int chunk;
    int inputFill;
    int analysisFill;
};

class StreamAlignment : public testing::TestWithParam<AlignCase> {};

// At 44100 Hz and ratio 1 a hop runs once 1101 samples wait, the detector
// reads 1675, and the latency is 1463. The pre-filled samples count as
// received before the chunk: negative positions, the silence pretended.
TEST_P (StreamAlignment, PreFillsForOneHopEndingWithTheChunk)
{
    const auto& c = GetParam();
    const VoiceLengths lengths = voiceLengthsAt (rate);
    const HopPlan plan = planFor (rate, 1.0);
    const int latency = voiceLatency (rate);
    ASSERT_EQ (plan.hopThreshold(), 1101);
    VoiceStreams streams = streamsAt (rate);
    const int64_t epoch = streams.epoch();

    streams.align (c.chunk, plan.hopThreshold(), lengths.analysisWindow, latency);
    EXPECT_EQ (streams.inputFill(), c.inputFill);
    EXPECT_EQ (streams.analysisFill(), c.analysisFill);
    EXPECT_EQ (streams.silenceDue(), latency - c.inputFill);
    EXPECT_EQ (streams.epoch(), epoch + 1);

    const auto input = ramp (c.chunk, 1.0);
    streams.append (input.data(), c.chunk);
    EXPECT_EQ (streams.inputFill(), c.inputFill + c.chunk);
    EXPECT_EQ (streams.analysisFill(), c.analysisFill + c.chunk);
    EXPECT_EQ (streams.received(), c.chunk);
    for (int k = 0; k < c.chunk; ++k)
    {
        ASSERT_EQ (streams.input()[c.inputFill + k], input[static_cast<size_t> (k)]) << k;
        ASSERT_EQ (streams.analysis()[c.analysisFill + k], input[static_cast<size_t> (k)]) << k;
    }
    // Buffer index i holds input sample received - fill + i.
    EXPECT_EQ (streams.received() - streams.inputFill(), -static_cast<int64_t> (c.inputFill));
}

INSTANTIATE_TEST_SUITE_P (Chunks, StreamAlignment,
                          testing::Values (AlignCase { 0, 1101, 1675 }, AlignCase { 1, 1100, 1674 },
                                           AlignCase { 264, 837, 1411 }, AlignCase { 836, 265, 839 },
                                           AlignCase { 1101, 0, 574 }, AlignCase { 1675, 0, 0 }));

// shiftDown moves only the entries below the fill count: entries above keep
// what they held.
TEST (BufferShift, MovesOnlyTheEntriesBelowTheFillCount)
{
    struct Case
    {
        int fill;
        int count;
    };
    for (const Case c : { Case { 10, 3 }, Case { 10, 0 }, Case { 10, 9 }, Case { 10, 10 }, Case { 3, 10 } })
    {
        SCOPED_TRACE (testing::Message() << "fill " << c.fill << " count " << c.count);
        const auto before = ramp (12, 100.0);
        auto buffer = before;
        shiftDown (buffer, c.fill, c.count);
        const int moved = std::max (0, c.fill - c.count);
        for (int j = 0; j < 12; ++j)
        {
            const double expected = j < moved ? before[static_cast<size_t> (j + c.count)] : before[static_cast<size_t> (j)];
            EXPECT_EQ (buffer[static_cast<size_t> (j)], expected) << j;
        }
    }
}

// One long block through the streams as a voice at ratio 1 takes it: an
// aligning chunk that keeps the first search's pre-fill, then chunks up to
// the input capacity, each followed by the hops it completes. The detector
// later reads past analysisFill, so what lies above it matters: there the
// entries keep the values the previous shift left, the stream one hop
// further back.
TEST (BufferShift, TheAnalysisHistoryKeepsEntriesAboveTheFillCount)
{
    const VoiceLengths lengths = voiceLengthsAt (rate);
    const HopPlan plan = planFor (rate, 1.0);
    const int hop = plan.outputHop();
    const int threshold = plan.hopThreshold();
    const int aligning = threshold - (lengths.segment + 1);
    VoiceStreams streams = streamsAt (rate);
    const auto input = whiteNoise (2730);
    const int total = static_cast<int> (input.size());

    for (int done = 0; done < total;)
    {
        const bool first = done == 0;
        const int chunk = std::min (total - done, first ? aligning : streams.capacity() - streams.inputFill());
        if (first)
            streams.align (chunk, threshold, lengths.analysisWindow, voiceLatency (rate));
        streams.append (input.data() + done, chunk);
        while (streams.inputFill() >= threshold)
        {
            streams.consumeAnalysis (hop);
            streams.consumeInput (hop);
        }
        done += chunk;
    }

    std::vector<double> stream (static_cast<size_t> (lengths.analysisWindow - aligning), 0.0);
    stream.insert (stream.end(), input.begin(), input.end());
    const int length = static_cast<int> (stream.size());
    const int fill = streams.analysisFill();
    ASSERT_GT (fill, 0);
    for (int j = 0; j < fill; ++j)
        ASSERT_EQ (streams.analysis()[j], stream[static_cast<size_t> (length - fill + j)]) << j;
    for (int j = fill; j < fill + hop - 1; ++j)
        ASSERT_EQ (streams.analysis()[j], stream[static_cast<size_t> (length - fill - hop + j)]) << j;
}

// Consuming shifts the input down and counts what left; the analysis history
// too short for a hop counts as realigned.
TEST (BufferShift, ConsumingCountsShiftedSamplesAndAShortHistoryRaisesTheEpoch)
{
    VoiceStreams streams = streamsAt (rate);
    const auto input = ramp (300, 1.0);
    streams.append (input.data(), 300);
    const int64_t epoch = streams.epoch();

    streams.consumeInput (100);
    EXPECT_EQ (streams.inputFill(), 200);
    EXPECT_EQ (streams.shiftedSamples(), 100);
    EXPECT_EQ (streams.input()[0], input[100]);
    EXPECT_EQ (streams.received() - streams.inputFill(), 100);

    streams.consumeAnalysis (250);
    EXPECT_EQ (streams.analysisFill(), 50);
    EXPECT_EQ (streams.analysis()[0], input[250]);
    EXPECT_EQ (streams.epoch(), epoch);
    streams.consumeAnalysis (60);
    EXPECT_EQ (streams.analysisFill(), 0);
    EXPECT_EQ (streams.epoch(), epoch + 1);
}

// A chunk is answered with the silence due, then the queue, then zeros
// should the queue ever run short.
TEST (OutputQueue, AnswersTheSilenceDueThenTheQueueThenZeros)
{
    VoiceStreams streams = streamsAt (rate);
    const HopPlan plan = planFor (rate, 1.0);
    const int latency = voiceLatency (rate);
    const VoiceLengths lengths = voiceLengthsAt (rate);
    streams.align (0, plan.hopThreshold(), lengths.analysisWindow, latency);
    const int silence = latency - plan.hopThreshold();
    ASSERT_EQ (streams.silenceDue(), silence);

    const int hop = plan.outputHop();
    const auto queued = ramp (hop, 1.0);
    std::copy (queued.begin(), queued.end(), streams.queueEnd());
    streams.commitQueued (hop);
    EXPECT_EQ (streams.outputFill(), hop);

    const int firstChunk = silence + 38;
    std::vector<double> output (static_cast<size_t> (silence + hop + 100), -1.0);
    streams.readOutput (output.data(), firstChunk);
    EXPECT_EQ (streams.silenceDue(), 0);
    EXPECT_EQ (streams.outputFill(), hop - 38);
    streams.readOutput (output.data() + firstChunk, static_cast<int> (output.size()) - firstChunk);
    EXPECT_EQ (streams.outputFill(), 0);
    EXPECT_EQ (streams.returned(), static_cast<int64_t> (output.size()));

    for (size_t t = 0; t < output.size(); ++t)
    {
        const int q = static_cast<int> (t) - silence;
        const double expected = q >= 0 && q < hop ? queued[static_cast<size_t> (q)] : 0.0;
        ASSERT_EQ (output[t], expected) << "sample " << t;
    }
}

struct DropCase
{
    int queued;
    int drop;
    int dropped;
};

class DroppingQueued : public testing::TestWithParam<DropCase> {};

// What is dropped from the front of the queue is answered with silence
// instead; never more than is queued is dropped, however many are asked for.
TEST_P (DroppingQueued, DiscardsFromTheFrontAtMostWhatIsQueued)
{
    const auto& c = GetParam();
    VoiceStreams streams = streamsAt (rate);
    const auto queued = ramp (c.queued, 1.0);
    std::copy (queued.begin(), queued.end(), streams.queueEnd());
    streams.commitQueued (c.queued);
    const int silence = streams.silenceDue();

    EXPECT_EQ (streams.dropQueued (c.drop), c.dropped);
    EXPECT_EQ (streams.outputFill(), c.queued - c.dropped);
    EXPECT_EQ (streams.silenceDue(), silence + c.dropped);

    std::vector<double> output (static_cast<size_t> (silence + c.queued + 5), -1.0);
    streams.readOutput (output.data(), static_cast<int> (output.size()));
    for (size_t t = 0; t < output.size(); ++t)
    {
        const int q = static_cast<int> (t) - silence;
        const double expected = q >= c.dropped && q < c.queued ? queued[static_cast<size_t> (q)] : 0.0;
        ASSERT_EQ (output[t], expected) << "sample " << t;
    }
}

INSTANTIATE_TEST_SUITE_P (Counts, DroppingQueued,
                          testing::Values (DropCase { 264, 100, 100 }, DropCase { 264, 264, 264 },
                                           DropCase { 209, 394, 209 }, DropCase { 0, 3, 0 },
                                           DropCase { 264, 0, 0 }));

// Forgetting the buffered input keeps its samples: an alignment after it
// pre-fills with the earlier input.
TEST (VoiceStreams, EmptyingForgetsTheFillsButKeepsTheSamples)
{
    VoiceStreams streams = streamsAt (rate);
    const auto input = ramp (1200, 1.0);
    streams.append (input.data(), 1200);
    streams.commitQueued (50);

    streams.empty();
    EXPECT_EQ (streams.inputFill(), 0);
    EXPECT_EQ (streams.outputFill(), 0);
    for (int i = 0; i < 1200; ++i)
        ASSERT_EQ (streams.input()[i], input[static_cast<size_t> (i)]) << i;

    streams.align (100, 1101, 1675, 1463);
    EXPECT_EQ (streams.inputFill(), 1001);
    for (int i = 0; i < streams.inputFill(); ++i)
        ASSERT_EQ (streams.input()[i], input[static_cast<size_t> (i)]) << i;
}

// Another channel's history takes the place of every buffered sample, in
// both buffers, and raises the epoch; fills, counts and queue stay.
TEST (VoiceStreams, ReplacingTheHistoryPutsTheOtherChannelInPlace)
{
    VoiceStreams streams = streamsAt (rate);
    const auto own = whiteNoise (3000, 5);
    const auto other = whiteNoise (static_cast<int> (streams.analysisCapacity()), 9);
    streams.append (own.data(), 2000);
    streams.consumeInput (700);
    streams.consumeAnalysis (300);
    const auto queued = ramp (40, 1.0);
    std::copy (queued.begin(), queued.end(), streams.queueEnd());
    streams.commitQueued (40);
    const int inputFill = streams.inputFill();
    const int analysisFill = streams.analysisFill();
    const int64_t epoch = streams.epoch();
    const int64_t shifted = streams.shiftedSamples();

    const double* latest = other.data() + other.size();
    streams.replaceHistory (latest);

    EXPECT_EQ (streams.epoch(), epoch + 1);
    EXPECT_EQ (streams.inputFill(), inputFill);
    EXPECT_EQ (streams.analysisFill(), analysisFill);
    EXPECT_EQ (streams.shiftedSamples(), shifted);
    EXPECT_EQ (streams.received(), 2000);
    EXPECT_EQ (streams.outputFill(), 40);
    for (int i = 0; i < inputFill; ++i)
        ASSERT_EQ (streams.input()[i], *(latest - inputFill + i)) << i;
    for (int i = 0; i < analysisFill; ++i)
        ASSERT_EQ (streams.analysis()[i], *(latest - analysisFill + i)) << i;

    std::vector<double> output (40);
    streams.readOutput (output.data(), 40);
    EXPECT_EQ (output, queued);
}
} // namespace
