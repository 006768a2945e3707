#include "VoiceTestSignals.h"
#include "engine/VoiceLatency.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace voicetest;

namespace
{
struct LengthCase
{
    double sampleRate;
    int lead, crossfade, segment, maxLag, analysisWindow, maxPeriod, integration, detection;
};

class VoiceLengths : public testing::TestWithParam<LengthCase> {};

TEST_P (VoiceLengths, FollowTheSampleRate)
{
    const auto& c = GetParam();
    PitchVoice voice;
    prepareFixed (voice, c.sampleRate, 0, false);

    EXPECT_EQ (voice.leadLength, c.lead);
    EXPECT_EQ (voice.crossfadeLength, c.crossfade);
    EXPECT_EQ (voice.segmentLength, c.segment);
    EXPECT_EQ (voice.maxLag, c.maxLag);
    EXPECT_EQ (voice.analysisWindow, c.analysisWindow);
    EXPECT_EQ (voice.maxPeriod, c.maxPeriod);
    EXPECT_EQ (voice.integrationLength, c.integration);
    EXPECT_EQ (voice.detectionInterval, c.detection);

    const size_t stream = static_cast<size_t> (4 * c.segment + 2 * c.maxLag);
    EXPECT_EQ (voice.inputBuffer.size(), stream);
    EXPECT_EQ (voice.transientBuffer.size(), stream);
    EXPECT_EQ (voice.outputQueue.size(), stream + static_cast<size_t> (voiceLatency (c.sampleRate)));
    EXPECT_EQ (voice.analysisBuffer.size(), static_cast<size_t> (4 * c.analysisWindow));
    EXPECT_EQ (voice.segment.size(), static_cast<size_t> (c.segment + 1));
    ASSERT_EQ (voice.yinBuffer.size(), static_cast<size_t> (c.maxPeriod));
    EXPECT_EQ (voice.yinBuffer[0], 1.0);
}

INSTANTIATE_TEST_SUITE_P (CommonRates, VoiceLengths,
                          testing::Values (LengthCase { 44100.0, 154, 110, 264, 837, 1675, 837, 460, 352 },
                                           LengthCase { 48000.0, 168, 120, 288, 912, 1824, 912, 501, 384 }));

// The pre-fill is marked with a constant, so every delivered sample is
// nonzero and every sample answered with silence is exactly 0.0.
std::vector<bool> silentSamples (PitchVoice& voice, int blockSize, int count)
{
    std::fill (voice.inputBuffer.begin(), voice.inputBuffer.end(), 1.0);
    voice.segment.back() = 1.0;
    const std::vector<double> output = runInBlocks (voice, std::vector<double> (static_cast<size_t> (count), 1.0), blockSize);

    std::vector<bool> silent (output.size());
    std::transform (output.begin(), output.end(), silent.begin(), [] (double s) { return s == 0.0; });
    return silent;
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

TEST_P (StartUpAlignment, AnswersWithTheLatencysSilenceThenNeverRunsShort)
{
    const auto& c = GetParam();
    PitchVoice voice;
    prepareFixed (voice, 44100.0, 0, false);
    ASSERT_EQ (voice.latency, 1463);

    const auto silent = silentSamples (voice, c.blockSize, 10 * 44100);

    for (size_t t = 0; t < silent.size(); ++t)
        ASSERT_EQ (silent[t], t < static_cast<size_t> (c.leadingSilence)) << "sample " << t;
}

INSTANTIATE_TEST_SUITE_P (BlockSizes, StartUpAlignment,
                          testing::Values (AlignmentCase { 1, 626 }, AlignmentCase { 64, 626 },
                                           AlignmentCase { 256, 626 }, AlignmentCase { 512, 874 },
                                           AlignmentCase { 836, 1198 },
                                           AlignmentCase { 837, 1198 }, AlignmentCase { 4096, 1198 },
                                           AlignmentCase { 65536, 1198 }));

TEST (StartUpAlignment, AnEmptyCallAlignsAndDropsItsHopCompletely)
{
    PitchVoice voice;
    prepareFixed (voice, 44100.0, 0, false);
    double unused = 0.0;

    voice.process (&unused, &unused, 0);

    EXPECT_FALSE (voice.pendingAlignment);
    EXPECT_EQ (voice.outputFill, 0);
    EXPECT_EQ (voice.inputFill, voice.hopThreshold - voice.outputHop);
    EXPECT_EQ (voice.spliceOffset, 1);
}

// In "Keyboard-Force Mode" a fifth below and more, the aligning hop is long
// enough to run the detector, which can shorten the hop below the output the
// alignment meant to discard (here the silent pre-fill reads as A sharp and
// the shift jumps up): the drop stops at what is queued.
TEST (StartUpAlignment, ADetectorRunThatShortensTheAligningHopDropsOnlyWhatIsQueued)
{
    PitchVoice voice;
    voice.ratioMode = RatioMode::KeyboardForce;
    voice.semitones = -10;
    voice.keyboardValue = 0.0;
    voice.prepare (44100.0);
    const int plannedDrop = voice.outputHop - 1;

    const auto input = sine (196.0, 44100.0, 4001);
    std::vector<double> output (input.size(), 1.0);
    voice.process (input.data(), output.data(), 1);
    ASSERT_LT (voice.outputHop, plannedDrop);
    EXPECT_EQ (voice.outputFill, 0);
    EXPECT_EQ (output[0], 0.0);

    for (size_t start = 1; start < input.size(); start += 400)
    {
        voice.process (input.data() + start, output.data() + start, 400);
        ASSERT_GE (voice.outputFill, 0);
    }
    for (const double y : output)
        ASSERT_TRUE (std::isfinite (y));
}

// The aligning hop splices from the pre-filled region: earlier input after a
// retune, zeros after a prepare.
TEST (StartUpAlignment, ThePreFillIsEarlierInputAfterRetuneAndSilenceAfterPrepare)
{
    const auto loudest = [] (bool prepareAgain) {
        PitchVoice voice;
        prepareFixed (voice, 44100.0, 0, false);
        runInBlocks (voice, sine (441.0, 44100.0, 4000), 500);
        if (prepareAgain)
            voice.prepare (44100.0);
        else
            voice.retune();

        const auto output = runInBlocks (voice, std::vector<double> (1000, 0.0), 64);
        return std::fabs (*std::max_element (output.begin(), output.end(), [] (double a, double b) { return std::fabs (a) < std::fabs (b); }));
    };

    EXPECT_GT (loudest (false), 0.1);
    EXPECT_LT (loudest (true), 0.01);
}

// A shift moves only the entries below the fill count. With one long block
// the detector later reads past analysisFill, so what lies above it matters:
// there the entries keep the values the previous shift left, the stream one
// hop further back.
TEST (BufferShift, KeepsEntriesAboveTheFillCount)
{
    PitchVoice voice;
    prepareFixed (voice, 44100.0, 0, false);
    const auto input = whiteNoise (2730);
    std::vector<double> output (input.size());
    const int prefill = voice.analysisWindow - (voice.hopThreshold - voice.segmentLength - 1);

    voice.process (input.data(), output.data(), 2730);

    std::vector<double> stream (static_cast<size_t> (prefill), 0.0);
    stream.insert (stream.end(), input.begin(), input.end());
    const int total = static_cast<int> (stream.size());
    const int fill = voice.analysisFill;
    const int hop = voice.outputHop;
    ASSERT_GT (fill, 0);
    for (int j = 0; j < fill; ++j)
        ASSERT_EQ (voice.analysisBuffer[static_cast<size_t> (j)], stream[static_cast<size_t> (total - fill + j)]) << j;
    for (int j = fill; j < fill + hop - 1; ++j)
        ASSERT_EQ (voice.analysisBuffer[static_cast<size_t> (j)], stream[static_cast<size_t> (total - fill - hop + j)]) << j;
}

// A block longer than the free input capacity is split where the capacity
// ends; the same input handed over in exactly those pieces gives the same output.
TEST (Chunking, LongBlocksEqualTheSameInputInSmallerCalls)
{
    const auto input = harmonicPhrase ({ 220.0, 246.94, 261.63 }, 44100.0, 6000);
    PitchVoice whole, pieces;
    prepareHarmony (whole, 44100.0);
    prepareHarmony (pieces, 44100.0);

    std::vector<double> wholeOutput (input.size());
    whole.process (input.data(), wholeOutput.data(), static_cast<int> (input.size()));

    std::vector<double> piecesOutput (input.size());
    const int capacity = static_cast<int> (pieces.inputBuffer.size());
    int calls = 0;
    for (size_t done = 0; done < input.size(); ++calls)
    {
        const int count = std::min (static_cast<int> (input.size() - done), capacity - pieces.inputFill);
        pieces.process (input.data() + done, piecesOutput.data() + done, count);
        done += static_cast<size_t> (count);
    }

    EXPECT_GT (calls, 5);
    EXPECT_EQ (wholeOutput, piecesOutput);
    EXPECT_EQ (whole.ratio, pieces.ratio);
    EXPECT_EQ (whole.spliceOffset, pieces.spliceOffset);
}
} // namespace
