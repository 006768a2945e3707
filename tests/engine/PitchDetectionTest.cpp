#include "VoiceTestSignals.h"
#include "engine/MinimumInterpolation.h"
#include "engine/PitchDetection.h"
#include "engine/SquaredDifferences.h"
#include "engine/VoiceLengths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>

using namespace voicetest;

namespace
{
// A detection prepared at the rate over a history as long as a voice's,
// which the test fills.
struct Detector
{
    explicit Detector (double rate = 44100.0)
        : lengths (voiceLengthsAt (rate)), history (static_cast<size_t> (4 * lengths.analysisWindow), 0.0)
    {
        detection.prepare (rate, lengths);
    }

    void hear (const std::vector<double>& signal)
    {
        std::copy_n (signal.begin(), std::min (signal.size(), history.size()), history.begin());
    }

    // The history as it stands once `shifted` samples have moved out of it.
    AnalysisView view (int shifted = 0, int64_t epoch = 0) const
    {
        return { history.data() + shifted, static_cast<int> (history.size()) - shifted, shifted, epoch };
    }

    VoiceLengths lengths;
    std::vector<double> history;
    PitchDetection detection;
};

// What a detection leaves behind, to compare bit for bit.
struct Outcome
{
    int note;
    double frequency;
    bool voiced;
    std::vector<double> differences;
};

Outcome outcomeOf (const Detector& d, int note)
{
    const double* yin = d.detection.normalisedDifferences();
    return { note, d.detection.frequency(), d.detection.voiced(), std::vector<double> (yin, yin + d.lengths.maxPeriod) };
}

void expectSameBits (const Outcome& a, const Outcome& b)
{
    EXPECT_EQ (a.note, b.note);
    EXPECT_EQ (a.voiced, b.voiced);
    EXPECT_EQ (std::memcmp (&a.frequency, &b.frequency, sizeof (double)), 0) << a.frequency << " vs " << b.frequency;
    ASSERT_EQ (a.differences.size(), b.differences.size());
    EXPECT_EQ (std::memcmp (a.differences.data(), b.differences.data(), a.differences.size() * sizeof (double)), 0);
}

struct SineCase
{
    double frequency;
    double expectedDetection;
    double tolerance;
    int note;
};

class SineDetection : public testing::TestWithParam<SineCase> {};

TEST_P (SineDetection, FindsTheFrequencyAndItsPitchClass)
{
    const auto& c = GetParam();
    Detector d;
    d.hear (sine (c.frequency, 44100.0, 8000));

    const int note = d.detection.detect (d.view());

    EXPECT_NEAR (d.detection.frequency(), c.expectedDetection, c.tolerance);
    EXPECT_EQ (note, c.note);
    EXPECT_TRUE (d.detection.voiced());
}

// A note reaches from a third of a semitone below to two thirds above.
double semitonesFrom440 (double semitones)
{
    return 440.0 * std::pow (2.0, semitones / 12.0);
}

INSTANTIATE_TEST_SUITE_P (Sines, SineDetection,
                          testing::Values (SineCase { 441.0, 441.02, 0.005, 0 },
                                           SineCase { 261.63, 261.63, 0.05, 3 },
                                           SineCase { 82.41, 82.41, 0.05, 7 },
                                           SineCase { semitonesFrom440 (-0.3), semitonesFrom440 (-0.3), 0.05, 0 },
                                           SineCase { semitonesFrom440 (-0.35), semitonesFrom440 (-0.35), 0.05, 11 },
                                           SineCase { semitonesFrom440 (0.65), semitonesFrom440 (0.65), 0.05, 0 },
                                           SineCase { semitonesFrom440 (0.7), semitonesFrom440 (0.7), 0.05, 1 }));

TEST (Detection, NothingIsPublishedBeforeTheFirst)
{
    Detector d;
    EXPECT_EQ (d.detection.frequency(), 0.0);
    EXPECT_FALSE (d.detection.voiced());
}

// Noise has no period below the threshold: the deepest minimum gives the
// frequency, and the detection is not voiced.
TEST (Detection, NoiseIsNotVoiced)
{
    Detector d;
    d.hear (whiteNoise (8000, 3));

    d.detection.detect (d.view());

    EXPECT_FALSE (d.detection.voiced());
    EXPECT_GT (d.detection.frequency(), 0.0);
}

struct SilenceCase
{
    double sampleRate;
    int note;
};

class SilenceDetection : public testing::TestWithParam<SilenceCase> {};

// Every lag's difference is 0, the minimum search keeps lag 1 and the
// refinement moves it to 1.5; the note is whatever that frequency names.
TEST_P (SilenceDetection, ReadsAsOneAndAHalfSamples)
{
    const auto& c = GetParam();
    Detector d (c.sampleRate);

    const int note = d.detection.detect (d.view());

    EXPECT_EQ (d.detection.frequency(), c.sampleRate / 1.5);
    EXPECT_EQ (note, c.note);
    EXPECT_FALSE (d.detection.voiced());
}

INSTANTIATE_TEST_SUITE_P (Rates, SilenceDetection,
                          testing::Values (SilenceCase { 44100.0, 1 }, SilenceCase { 48000.0, 2 }));

// Silence is recognised over exactly the window the detector reads: one
// sample at its far end reaches the last lag's difference, one just past it
// does not.
TEST (SilenceDetection, CoversExactlyTheWindowRead)
{
    for (const bool inside : { true, false })
    {
        SCOPED_TRACE (inside ? "last sample read" : "first sample past the window");
        Detector d;
        const int lastRead = d.lengths.integration + d.lengths.maxPeriod - 2;
        d.history[static_cast<size_t> (inside ? lastRead : lastRead + 1)] = 0.5;

        d.detection.detect (d.view());

        EXPECT_EQ (d.detection.normalisedDifferences()[d.lengths.maxPeriod - 1] > 0.0, inside);
    }
}

// Signals that end a detection early (a period found), late (a low
// period), never (noise scans every lag) and at once (silence).
struct SignalCase
{
    const char* name;
    std::function<std::vector<double>()> make;
};

void PrintTo (const SignalCase& c, std::ostream* os)
{
    *os << c.name;
}

std::string signalName (const testing::TestParamInfo<SignalCase>& info)
{
    return info.param.name;
}

class SplitDetection : public testing::TestWithParam<SignalCase> {};

// A run begun ahead, a window before the hop that needs it, and taken on in
// pieces, finishes at the hop with the bits of one whole detection there,
// and the hop counts only the work left.
TEST_P (SplitDetection, GivesTheBitsOfAWholeRun)
{
    const int hop = 264;
    Detector whole;
    whole.hear (GetParam().make());
    const Outcome expected = outcomeOf (whole, whole.detection.detect (whole.view (hop)));

    Detector fresh;
    fresh.hear (GetParam().make());
    int64_t wholeWork = 0;
    const Outcome atHop = outcomeOf (fresh, fresh.detection.detectForHop (fresh.view (hop), wholeWork));
    expectSameBits (atHop, expected);
    const int integration = fresh.lengths.integration;
    EXPECT_EQ (wholeWork % integration, 0);
    EXPECT_LE (wholeWork, int64_t { fresh.lengths.maxPeriod - 1 } * integration);

    const int maxPeriod = fresh.lengths.maxPeriod;
    for (const auto& splits : std::vector<std::vector<int>> { {}, { 2 }, { 33 }, { 100, 101, 102 }, { 40, 500 }, { maxPeriod } })
    {
        SCOPED_TRACE (testing::PrintToString (splits));
        Detector d;
        d.hear (GetParam().make());
        DetectionRun* run = d.detection.ahead (d.view(), hop, nullptr);
        ASSERT_NE (run, nullptr);
        EXPECT_EQ (d.detection.workLeft (run), run->finished() ? 0 : int64_t { maxPeriod - 1 } * integration);
        int reached = 1;
        for (const int lag : splits)
        {
            d.detection.advance (*run, d.view(), lag);
            reached = lag;
            if (! run->finished())
            {
                EXPECT_EQ (d.detection.workLeft (run), int64_t { maxPeriod - lag } * integration);
            }
        }
        // The history moves on by the hop before the hop's detection.
        int64_t work = 0;
        const Outcome split = outcomeOf (d, d.detection.detectForHop (d.view (hop), work));

        expectSameBits (split, expected);
        EXPECT_EQ (work, std::max<int64_t> (0, wholeWork - int64_t { reached - 1 } * integration));
    }
}

INSTANTIATE_TEST_SUITE_P (Signals, SplitDetection,
                          testing::Values (SignalCase { "Sine441", [] { return sine (441.0, 44100.0, 8000); } },
                                           SignalCase { "Sine82", [] { return sine (82.41, 44100.0, 8000); } },
                                           SignalCase { "Noise", [] { return whiteNoise (8000, 5); } },
                                           SignalCase { "Silence", [] { return std::vector<double> (8000, 0.0); } }),
                          signalName);

TEST (DetectionAhead, BeginsOnlyOnceTheWindowIsBuffered)
{
    const int offset = 300;
    Detector d;
    d.hear (sine (220.0, 44100.0, 8000));
    const int needed = offset + d.lengths.integration + d.lengths.maxPeriod - 1;
    AnalysisView history = d.view();

    history.fill = needed - 1;
    EXPECT_EQ (d.detection.ahead (history, offset, nullptr), nullptr);
    history.fill = needed;
    EXPECT_NE (d.detection.ahead (history, offset, nullptr), nullptr);
}

// The next two detections may both be under way: each keeps its own run,
// and the hops finish each with the bits of a whole detection.
TEST (DetectionAhead, TwoRunsKeepApart)
{
    const auto signal = harmonicPhrase ({ 196.0, 311.0 }, 44100.0, 1500);
    const int firstOffset = 264;
    const int secondOffset = 616;
    Detector d;
    d.hear (signal);

    DetectionRun* first = d.detection.ahead (d.view(), firstOffset, nullptr);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (d.detection.ahead (d.view(), firstOffset, nullptr), first);
    DetectionRun* second = d.detection.ahead (d.view(), secondOffset, first);
    ASSERT_NE (second, nullptr);
    EXPECT_NE (second, first);
    EXPECT_EQ (d.detection.ahead (d.view(), secondOffset, nullptr), second);
    d.detection.advance (*first, d.view(), 60);
    d.detection.advance (*second, d.view(), 90);
    d.detection.advance (*first, d.view(), 70);

    for (const int offset : { firstOffset, secondOffset })
    {
        SCOPED_TRACE (offset);
        Detector whole;
        whole.hear (signal);
        const Outcome expected = outcomeOf (whole, whole.detection.detect (whole.view (offset)));
        int64_t work = 0;
        expectSameBits (outcomeOf (d, d.detection.detectForHop (d.view (offset), work)), expected);
    }
}

// Input replaced after a run began (another channel's history, or a
// realignment) raises the epoch: the hop detects over the samples it has,
// counting the whole run's work, rather than finishing the stale run.
TEST (DetectionAhead, ARunIsFinishedOnlyOnTheSamplesItBeganOn)
{
    const int hop = 264;
    const auto replaced = sine (150.0, 44100.0, 8000);
    Detector d;
    d.hear (sine (441.0, 44100.0, 8000));
    DetectionRun* run = d.detection.ahead (d.view(), hop, nullptr);
    ASSERT_NE (run, nullptr);
    d.detection.advance (*run, d.view(), 80);

    Detector whole;
    whole.hear (replaced);
    int64_t wholeWork = 0;
    const Outcome expected = outcomeOf (whole, whole.detection.detectForHop (whole.view (hop, 1), wholeWork));

    d.hear (replaced);
    int64_t work = 0;
    expectSameBits (outcomeOf (d, d.detection.detectForHop (d.view (hop, 1), work)), expected);
    EXPECT_EQ (work, wholeWork);
}

// A sine whose frequency glides exponentially, so that no two detections
// over it find the same frequency.
std::vector<double> glide (double from, double to, double sampleRate, int count)
{
    std::vector<double> samples (static_cast<size_t> (count));
    double phase = 0.0;
    for (int n = 0; n < count; ++n)
    {
        samples[static_cast<size_t> (n)] = 0.5 * std::sin (phase);
        phase += 2.0 * pi * from * std::pow (to / from, static_cast<double> (n) / count) / sampleRate;
    }
    return samples;
}

// Each hop of 264 samples raises the count by the hop and a detection takes
// the 352-sample interval off. A changed frequency shows a detection ran;
// the first ones read some of the silence the voice pretends before its
// input, so only their change is checked.
TEST (DetectorInTheLoop, FirstRunsInTheSecondHopThenThreeHopsOutOfFour)
{
    const auto input = glide (220.0, 880.0, 44100.0, 44100);
    for (const bool afterReset : { false, true })
    {
        SCOPED_TRACE (afterReset ? "after a reset" : "after prepare");
        PitchVoice voice;
        prepareFixed (voice, 44100.0, 0, false);
        std::vector<double> output (static_cast<size_t> (44100));
        if (afterReset)
        {
            voice.process (input.data(), output.data(), 22050);
            ASSERT_NE (voice.detectedFrequency(), 0.0);
            voice.reset();
            EXPECT_EQ (voice.detectedFrequency(), 0.0);
        }

        voice.process (input.data(), output.data(), 264);
        EXPECT_EQ (voice.detectedFrequency(), 0.0);

        std::vector<bool> ran;
        double last = 0.0;
        for (int hop = 1; hop <= 8; ++hop)
        {
            voice.process (input.data() + 264 * hop, output.data(), 264);
            const double frequency = voice.detectedFrequency();
            ran.push_back (frequency != last);
            EXPECT_NE (frequency, 0.0);
            last = frequency;
        }
        EXPECT_EQ (ran, (std::vector<bool> { true, true, true, false, true, true, true, false }));
    }
}

struct InterpolationCase
{
    std::vector<double> values;
    uint64_t count;
    uint64_t index;
    double expected;
};

class MinimumInterpolation : public testing::TestWithParam<InterpolationCase> {};

TEST_P (MinimumInterpolation, RefinesInsideAndKeepsTheEnds)
{
    const auto& c = GetParam();
    EXPECT_DOUBLE_EQ (interpolateMinimum (c.values.data(), c.count, c.index), c.expected);
}

INSTANTIATE_TEST_SUITE_P (Cases, MinimumInterpolation,
                          testing::Values (InterpolationCase { { 1.0, 0.2, 0.5 }, 3, 0, 0.0 },
                                           InterpolationCase { { 1.0, 0.2, 0.5 }, 3, 2, 2.0 },
                                           InterpolationCase { { 1.0, 0.0, 1.0 }, 3, 1, 1.0 },
                                           InterpolationCase { { 1.0, 0.0, 0.0 }, 3, 1, 1.5 },
                                           InterpolationCase { { 4.0, 2.0, 1.0, 3.0 }, 3, 3, 2.0 },
                                           InterpolationCase { { 4.0, 2.0, 3.0, 1.0 }, 3, 3, 3.0 }));

TEST (MinimumInterpolation, AFlatNeighbourhoodIsNotANumber)
{
    const double flat[] { 0.5, 0.5, 0.5 };
    EXPECT_TRUE (std::isnan (interpolateMinimum (flat, 3, 1)));
}

class DifferenceSums : public testing::TestWithParam<VectorUnit> {};

// Each vector unit must give the plain in-order sums bit for bit, across full
// lane blocks and the remainder; units this processor lacks are skipped.
TEST_P (DifferenceSums, EqualThePlainInOrderLoopBitForBit)
{
    if (! vectorUnitAvailable (GetParam()))
        GTEST_SKIP() << "vector unit not available here";
    const SquaredDifferenceSums kernel = squaredDifferenceSumsFor (GetParam());
    const auto data = whiteNoise (3000, 11);

    for (const int length : { 460, 110, 3 })
    {
        const int count = 836;
        std::vector<double> sums (static_cast<size_t> (count));
        kernel (data.data(), data.data() + 1, length, count, sums.data());

        for (int j = 0; j < count; ++j)
        {
            double expected = 0.0;
            for (int k = 0; k < length; ++k)
            {
                const double difference = data[static_cast<size_t> (k)] - data[static_cast<size_t> (1 + j + k)];
                expected = expected + difference * difference;
            }
            ASSERT_EQ (sums[static_cast<size_t> (j)], expected) << "length " << length << " lag " << j + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Units, DifferenceSums,
                          testing::Values (VectorUnit::Baseline, VectorUnit::Avx2, VectorUnit::Avx512));

// The voice's detection is built as here and prepare keeps its unit.
TEST (DifferenceSums, TheDetectionUsesTheWidestUnit)
{
    Detector d;
    EXPECT_EQ (d.detection.sums(), squaredDifferenceSumsFor (widestVectorUnit()));
}
} // namespace
