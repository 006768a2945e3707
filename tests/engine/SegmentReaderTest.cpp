#include "VoiceTestSignals.h"
#include "engine/HopPlan.h"
#include "engine/SegmentReader.h"
#include "engine/VoiceLatency.h"
#include "engine/VoiceLengths.h"
#include "filters/BandLimitLowPass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace voicetest;

namespace
{
constexpr double rate = 44100.0;

// A reader at 44100 Hz, where a segment is a lead of 154 samples and a
// crossfade of 110, started at the ratio.
struct Reader
{
    VoiceLengths lengths = voiceLengthsAt (rate);
    SegmentReader reader;

    explicit Reader (double ratio)
    {
        reader.prepare (rate, lengths);
        reader.restart (ratio);
    }

    // Entries 0 .. segment of the segment.
    std::vector<double> segment() const
    {
        return { reader.segment(), reader.segment() + lengths.segment + 1 };
    }
};

// The input a voice buffers: as many samples as its input buffer holds.
std::vector<double> bufferedNoise (uint32_t seed)
{
    const VoiceLengths lengths = voiceLengthsAt (rate);
    return whiteNoise (4 * lengths.segment + 2 * lengths.maxLag, seed);
}

// On whole samples the straight part copies the input from the splice point
// on, and the crossfade moves linearly from its continuation into the run
// that ends just before the next splice point, a hop on. Entry 0 carries the
// previous segment's last entry.
TEST (SegmentCut, OnWholeSamplesCopiesAndCrossfades)
{
    Reader r (0.5);
    const auto input = bufferedNoise (11);
    const int hop = 528;
    const int lead = r.lengths.lead;
    const int crossfade = r.lengths.crossfade;
    const SplicePoint from { 3, 0.0 };
    const SplicePoint to { 400, 0.0 };

    r.reader.cut (input.data(), from, to, hop);
    const auto first = r.segment();

    EXPECT_EQ (first[0], 0.0);
    for (int k = 0; k < lead; ++k)
        ASSERT_EQ (first[static_cast<size_t> (1 + k)], input[static_cast<size_t> (from.offset + k)]) << k;
    for (int k = 0; k < crossfade; ++k)
    {
        const double w = static_cast<double> (k) / crossfade;
        const double continuation = input[static_cast<size_t> (from.offset + lead + k)];
        const double target = input[static_cast<size_t> (hop - crossfade + to.offset + k)];
        ASSERT_EQ (first[static_cast<size_t> (1 + lead + k)], (1.0 - w) * continuation + w * target) << k;
    }

    r.reader.cut (input.data(), to, SplicePoint { 90, 0.0 }, hop);
    EXPECT_EQ (r.segment()[0], first.back());
}

// Between samples the segment reads the input by a cubic through the two
// samples either side: exact, to rounding, on a cubic polynomial.
TEST (SegmentCut, BetweenSamplesReadsTheCubic)
{
    const auto cubic = [] (double x) { return 0.3 + 1e-2 * x - 2e-5 * x * x + 3e-9 * x * x * x; };
    const VoiceLengths lengths = voiceLengthsAt (rate);
    std::vector<double> input (static_cast<size_t> (4 * lengths.segment + 2 * lengths.maxLag));
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = cubic (static_cast<double> (i));

    Reader r (0.5);
    const int hop = 528;
    const int lead = r.lengths.lead;
    const int crossfade = r.lengths.crossfade;
    for (const auto& [from, to] : { std::pair { SplicePoint { 3, 0.25 }, SplicePoint { 400, 0.6 } },
                                    std::pair { SplicePoint { 1, 0.5 }, SplicePoint { 835, 0.1 } },
                                    std::pair { SplicePoint { 7, 0.9 }, SplicePoint { 2, 0.0 } } })
    {
        r.reader.cut (input.data(), from, to, hop);
        const auto segment = r.segment();
        const double start = from.offset + from.fraction;
        const double target = hop - crossfade + to.offset + to.fraction;
        for (int k = 0; k < lead; ++k)
            ASSERT_NEAR (segment[static_cast<size_t> (1 + k)], cubic (start + k), 1e-9) << from.offset << " " << k;
        for (int k = 0; k < crossfade; ++k)
        {
            const double w = static_cast<double> (k) / crossfade;
            const double expected = (1.0 - w) * cubic (start + lead + k) + w * cubic (target + k);
            ASSERT_NEAR (segment[static_cast<size_t> (1 + lead + k)], expected, 1e-9) << from.offset << " " << k;
        }
    }
}

struct CutoffCase
{
    double ratio;
    double cutoffHz;
};

class BandLimitCutoff : public testing::TestWithParam<CutoffCase> {};

// Shifting up ends the resampled content at half the rate; shifting down
// keeps a margin below it.
TEST_P (BandLimitCutoff, FollowsTheRatio)
{
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ (SegmentReader::cutoffFor (c.ratio, rate), c.cutoffHz);
    Reader r (c.ratio);
    EXPECT_EQ (r.reader.cutoffHz(), SegmentReader::cutoffFor (c.ratio, rate));
    EXPECT_EQ (r.reader.nextCutoffHz(), r.reader.cutoffHz());
}

INSTANTIATE_TEST_SUITE_P (Ratios, BandLimitCutoff,
                          testing::Values (CutoffCase { 2.0, 11025.0 }, CutoffCase { 1.5, 14700.0 },
                                           CutoffCase { 1.0, 21609.0 }, CutoffCase { 0.5, 10804.5 },
                                           CutoffCase { 0.42, 9075.78 }));

// What a reader started at the ratio makes of a cut: the band-limit design
// for the ratio, from rest, over entries 1 on.
std::vector<double> bandLimited (std::vector<double> segment, double ratio, BandLimitLowPass& filter)
{
    filter.configure (rate, SegmentReader::cutoffFor (ratio, rate));
    filter.filterInPlace (static_cast<int32_t> (segment.size() - 1), segment.data() + 1);
    return segment;
}

// Output sample j reads the band-limited segment at readPhase + j * readStep
// by linear interpolation; the last entry stands alone, and positions past
// it read silence.
std::vector<double> linearRead (const std::vector<double>& s, int count, double readPhase, double readStep)
{
    const int last = static_cast<int> (s.size()) - 1;
    std::vector<double> out (static_cast<size_t> (count));
    for (int j = 0; j < count; ++j)
    {
        const double position = readPhase + j * readStep;
        const int i = static_cast<int> (position);
        const double f = position - i;
        const auto at = [&] (int k) { return s[static_cast<size_t> (k)]; };
        out[static_cast<size_t> (j)] = i > last ? 0.0 : i == last ? at (i) : (1.0 - f) * at (i) + f * at (i + 1);
    }
    return out;
}

struct ReadCase
{
    const char* name;
    double ratio;
    int outputHop;
    double readPhase;
    double readStep;
};

class SegmentResample : public testing::TestWithParam<ReadCase> {};

TEST_P (SegmentResample, ReadsTheBandLimitedSegmentAtTheStep)
{
    const auto& c = GetParam();
    SCOPED_TRACE (c.name);
    Reader r (c.ratio);
    const auto input = bufferedNoise (12);
    BandLimitLowPass filter;

    // Two hops: the second segment starts with the first's last entry, and
    // the filter runs on from the first.
    for (const auto& [from, to] : { std::pair { SplicePoint { 0, 0.0 }, SplicePoint { 200, 0.0 } },
                                    std::pair { SplicePoint { 200, 0.0 }, SplicePoint { 350, 0.0 } } })
    {
        r.reader.cut (input.data(), from, to, 528);
        const auto expectedSegment = bandLimited (r.segment(), c.ratio, filter);
        std::vector<double> out (static_cast<size_t> (c.outputHop), -9.0);

        r.reader.resample (out.data(), c.outputHop, c.readPhase, c.readStep);

        const auto segment = r.segment();
        for (size_t k = 0; k < segment.size(); ++k)
            ASSERT_NEAR (segment[k], expectedSegment[k], 1e-12) << k;
        const auto expected = linearRead (expectedSegment, c.outputHop, c.readPhase, c.readStep);
        for (size_t j = 0; j < out.size(); ++j)
            ASSERT_NEAR (out[j], expected[j], 1e-12) << j;
    }
}

INSTANTIATE_TEST_SUITE_P (Steps, SegmentResample,
                          testing::Values (ReadCase { "unison", 1.0, 264, 0.0, 1.0 },
                                           ReadCase { "octave down", 0.5, 528, 0.0, 0.5 },
                                           ReadCase { "fifth up, whole-sample hop", 1.4983070768767, 176, 0.0, 264.0 / 176 },
                                           ReadCase { "fractional, from a phase", 1.5, 176, 0.7, 1.5 },
                                           ReadCase { "past the last entry", 1.0, 267, 0.0, 1.0 }));

// Restarting drops the filter's running state with the streams: the next
// segment is band-limited by the design for the new ratio from rest, as by
// a reader just started, whether the ratio changed or not.
TEST (SegmentBandLimit, RestartsFromRest)
{
    const auto input = bufferedNoise (14);
    const int hop = 264;
    std::vector<double> out (static_cast<size_t> (hop));
    for (const auto& [before, after] : { std::pair { 1.0, 0.5 }, std::pair { 1.0, 1.0 }, std::pair { 2.0, 1.5 } })
    {
        Reader r (before);
        for (const int to : { 30, 50 })
        {
            r.reader.cut (input.data(), { to - 20, 0.0 }, { to, 0.0 }, hop);
            r.reader.resample (out.data(), hop, 0.0, 1.0);
        }

        r.reader.restart (after);
        EXPECT_EQ (r.reader.cutoffHz(), SegmentReader::cutoffFor (after, rate));
        r.reader.cut (input.data(), { 50, 0.0 }, { 70, 0.0 }, hop);
        BandLimitLowPass fresh;
        const auto expected = bandLimited (r.segment(), after, fresh);
        r.reader.resample (out.data(), hop, 0.0, 1.0);

        const auto segment = r.segment();
        for (size_t k = 1; k < segment.size(); ++k)
            ASSERT_NEAR (segment[k], expected[k], 1e-12) << before << " to " << after << ", " << k;
    }
}

// After fadeTo the next segment fades from the outgoing design, running on,
// to the new one started from rest, by weights rising from 1 / (n + 1) to
// n / (n + 1); from then on the new design runs on alone.
TEST (SegmentBandLimit, FadesIntoTheNewDesignOverOneSegment)
{
    const double before = 1.0;
    const double after = 0.5;
    Reader r (before);
    const auto input = bufferedNoise (13);
    const int n = r.lengths.segment;
    const int hop = 264;
    std::vector<double> out (static_cast<size_t> (hop));
    BandLimitLowPass outgoing;
    BandLimitLowPass incoming;

    r.reader.cut (input.data(), { 0, 0.0 }, { 10, 0.0 }, hop);
    bandLimited (r.segment(), before, outgoing);
    r.reader.resample (out.data(), hop, 0.0, 1.0);

    r.reader.fadeTo (after);
    EXPECT_EQ (r.reader.cutoffHz(), SegmentReader::cutoffFor (before, rate));
    EXPECT_EQ (r.reader.nextCutoffHz(), SegmentReader::cutoffFor (after, rate));

    r.reader.cut (input.data(), { 10, 0.0 }, { 30, 0.0 }, hop);
    const auto cut = r.segment();
    r.reader.resample (out.data(), hop, 0.0, 1.0);
    EXPECT_EQ (r.reader.cutoffHz(), SegmentReader::cutoffFor (after, rate));

    auto fadingOut = cut;
    outgoing.filterInPlace (n, fadingOut.data() + 1);
    const auto fadingIn = bandLimited (cut, after, incoming);
    const auto segment = r.segment();
    for (int k = 0; k < n; ++k)
    {
        const auto i = static_cast<size_t> (k + 1);
        const double w = static_cast<double> (k + 1) / (n + 1);
        ASSERT_NEAR (segment[i], fadingOut[i] + w * (fadingIn[i] - fadingOut[i]), 1e-12) << k;
    }

    r.reader.cut (input.data(), { 30, 0.0 }, { 50, 0.0 }, hop);
    auto expectedThird = r.segment();
    incoming.filterInPlace (n, expectedThird.data() + 1);
    r.reader.resample (out.data(), hop, 0.0, 1.0);
    const auto third = r.segment();
    for (size_t k = 1; k < third.size(); ++k)
        ASSERT_NEAR (third[k], expectedThird[k], 1e-12) << k;
}
} // namespace

namespace
{
struct PitchCase
{
    int semitones;
    bool transientMode;
    double expectedHz;
};

class OutputPitch : public testing::TestWithParam<PitchCase> {};

// The output runs at the input pitch times the read step (not exactly the
// ratio: the whole-sample hop is truncated), and in time with the input,
// without shortfalls.
TEST_P (OutputPitch, IsTheInputPitchTimesTheReadStep)
{
    const auto& c = GetParam();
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

// The input sample that output sample n reads, as a lag behind n.
double sourceLag (const PitchVoice& voice, int64_t n)
{
    const auto source = voice.sources().sourceOf (n);
    return source ? static_cast<double> (n) - source->input : -1.0;
}

// The reference runs its own filter over the stream the voice's filter sees:
// 1036 samples of silent pre-fill, then the input. Matching the sample count
// keeps the filters' alternating anti-denormal offsets in phase; what remains
// is the rounding of crossfades between equal samples. The first block finds
// hopThreshold - 64 samples pre-filled and keeps the aligning hop's last 64
// outputs; silence makes up the rest of the latency. That hop starts one
// sample early (its splice point is still 0), so the comparison starts with
// the next hop. The newest hop is spliced at 1 too: its output reads the
// input exactly the latency behind.
TEST (UnisonWithoutTransients, IsTheBandLimitedInputDelayedByTheVoiceLatency)
{
    const int preFill = 1036;
    const int delay = voiceLatency (rate);
    PitchVoice voice;
    prepareFixed (voice, rate, 0, false);
    HopPlan plan;
    plan.configure (voiceLengthsAt (rate), lowestRatio());
    plan.setRatio (voice.ratio());
    const int silence = delay - (plan.hopThreshold() - 64) - 64 + plan.outputHop();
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
    const auto returned = static_cast<int64_t> (output.size());
    EXPECT_EQ (sourceLag (voice, returned + voice.queuedOutputSpan() - 1), delay);
}

// Entry 0 of a segment is the last filtered sample of the one before, also
// across a retune that restarts the streams: it is the first sample the
// voice delivers after the silence. A voice that goes on without the retune
// delivers it as the first sample of its next hop, which follows what it
// has queued.
TEST (SegmentStart, CarriesTheLastFilteredSampleAcrossARetune)
{
    const auto tone = sine (441.0, rate, 5000);
    const std::vector<double> silence (4096, 0.0);
    PitchVoice retuned;
    PitchVoice continued;
    for (PitchVoice* voice : { &retuned, &continued })
    {
        prepareFixed (*voice, rate, 0, false);
        runInBlocks (*voice, tone, 512);
    }
    const auto nextHop = static_cast<size_t> (continued.queuedOutputSpan());
    const double lastFiltered = runInBlocks (continued, silence, 512)[nextHop];
    ASSERT_NE (lastFiltered, 0.0);

    retuned.retune (fixedSettings (0, false), Retuning::Restart);
    const auto output = runInBlocks (retuned, silence, 512);

    const auto first = std::find_if (output.begin(), output.end(), [] (double s) { return s != 0.0; });
    ASSERT_NE (first, output.end());
    EXPECT_EQ (*first, lastFiltered);
}
} // namespace
