/*
 * Checks the pitch detector from its parts up: sines and silence placed straight in the analysis
 * buffer, where the detector runs within the processing loop, the parabolic refinement of the
 * minimum lag, and the squared-difference kernels for each vector unit. The detector tests prepare
 * a voice at a fixed interval of 0 and never process audio. They fill analysisBuffer directly,
 * call detectPitch, then read detectedFrequency and the returned note. The kernel test holds each
 * available unit to a plain in-order loop, bit for bit.
 */
#include "VoiceTestSignals.h"
#include "engine/MinimumInterpolation.h"
#include "engine/SquaredDifferences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace voicetest;

namespace
{
// Copies only as many samples as the analysis buffer holds, 4 * 1675 = 6700 at 44100 Hz, so the
// signal must be at least that long; the 8000-sample sines are.
PitchVoice& voiceHearing (PitchVoice& voice, const std::vector<double>& signal)
{
    prepareFixed (voice, 44100.0, 0, false);
    std::copy (signal.begin(), signal.begin() + static_cast<long> (voice.analysisBuffer.size()), voice.analysisBuffer.begin());
    return voice;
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
    PitchVoice voice;
    voiceHearing (voice, sine (c.frequency, 44100.0, 8000));

    const int note = voice.detectPitch();

    EXPECT_NEAR (voice.detectedFrequency.load(), c.expectedDetection, c.tolerance);
    EXPECT_EQ (note, c.note);
}

// A note reaches from a third of a semitone below to two thirds above.
double semitonesFrom440 (double semitones)
{
    return 440.0 * std::pow (2.0, semitones / 12.0);
}

// Notes count up from A as 0, so 261.63 Hz is C at 3 and 82.41 Hz is E at 7. The four offset cases
// sit either side of the note edges: -0.3 and +0.65 still name A, while -0.35 and +0.7 cross to 11
// and 1. The 441 Hz case pins the detector's own estimate, 441.02.
INSTANTIATE_TEST_SUITE_P (Sines, SineDetection,
                          testing::Values (SineCase { 441.0, 441.02, 0.005, 0 },
                                           SineCase { 261.63, 261.63, 0.05, 3 },
                                           SineCase { 82.41, 82.41, 0.05, 7 },
                                           SineCase { semitonesFrom440 (-0.3), semitonesFrom440 (-0.3), 0.05, 0 },
                                           SineCase { semitonesFrom440 (-0.35), semitonesFrom440 (-0.35), 0.05, 11 },
                                           SineCase { semitonesFrom440 (0.65), semitonesFrom440 (0.65), 0.05, 0 },
                                           SineCase { semitonesFrom440 (0.7), semitonesFrom440 (0.7), 0.05, 1 }));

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
    PitchVoice voice;
    prepareFixed (voice, c.sampleRate, 0, false);

    const int note = voice.detectPitch();

    EXPECT_EQ (voice.detectedFrequency.load(), c.sampleRate / 1.5);
    EXPECT_EQ (note, c.note);
}

// Silence is recognised over exactly the window the detector reads: one
// sample at its far end reaches the last lag's difference, one just past it
// does not.
TEST (SilenceDetection, CoversExactlyTheWindowRead)
{
    for (const bool inside : { true, false })
    {
        SCOPED_TRACE (inside ? "last sample read" : "first sample past the window");
        PitchVoice voice;
        prepareFixed (voice, 44100.0, 0, false);
        // The last lag's difference, yinBuffer[maxPeriod - 1], sums integrationLength squares
        // reaching integrationLength + maxPeriod - 2 samples in; at 44100 Hz that is 459 + 836 =
        // 1295.
        const int lastRead = voice.integrationLength + voice.maxPeriod - 2;
        voice.analysisBuffer[static_cast<size_t> (inside ? lastRead : lastRead + 1)] = 0.5;

        voice.detectPitch();

        EXPECT_EQ (voice.yinBuffer[static_cast<size_t> (voice.maxPeriod - 1)] > 0.0, inside);
    }
}

// Worked: 44100 / 1.5 = 29400 Hz names note 1, and 48000 / 1.5 = 32000 Hz names note 2.
INSTANTIATE_TEST_SUITE_P (Rates, SilenceDetection,
                          testing::Values (SilenceCase { 44100.0, 1 }, SilenceCase { 48000.0, 2 }));

TEST (DetectorInTheLoop, FirstRunsInTheSecondHopThenThreeHopsOutOfFour)
{
    PitchVoice voice;
    prepareFixed (voice, 44100.0, 0, false);
    const auto input = sine (441.0, 44100.0, 44100);
    // 264 is one output hop at ratio 1 and 44100 Hz, so the loop feeds one hop per call.
    double output[264];

    voice.process (input.data(), output, 264);
    EXPECT_EQ (voice.detectedFrequency.load(), 0.0);

    std::vector<bool> ran;
    for (int hop = 1; hop <= 8; ++hop)
    {
        // The frequency is cleared before each hop, so a nonzero value afterwards means the
        // detector ran during that hop.
        voice.detectedFrequency.store (0.0);
        voice.process (input.data() + 264 * hop, output, 264);
        ran.push_back (voice.detectedFrequency.load() != 0.0);
    }
    EXPECT_EQ (ran, (std::vector<bool> { true, true, true, false, true, true, true, false }));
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

// Worked: around index 1, the values 1, 0, 0 give a parabola whose vertex is at 1 + 1 / (2 * 1) =
// 1.5, and 1, 0, 1 keep it at 1. Index 0 and index 2 lack a neighbour on one side and come back
// unchanged.
INSTANTIATE_TEST_SUITE_P (Cases, MinimumInterpolation,
                          testing::Values (InterpolationCase { { 1.0, 0.2, 0.5 }, 3, 0, 0.0 },
                                           InterpolationCase { { 1.0, 0.2, 0.5 }, 3, 2, 2.0 },
                                           InterpolationCase { { 1.0, 0.0, 1.0 }, 3, 1, 1.0 },
                                           InterpolationCase { { 1.0, 0.0, 0.0 }, 3, 1, 1.5 },
                                           InterpolationCase { { 4.0, 2.0, 1.0, 3.0 }, 3, 3, 2.0 },
                                           InterpolationCase { { 4.0, 2.0, 3.0, 1.0 }, 3, 3, 3.0 }));

TEST (MinimumInterpolation, AFlatNeighbourhoodIsNotANumber)
{
    // Three equal values have zero curvature, and the result is NaN rather than an index.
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

    // 460 is the integration length at 44100 Hz; 110 and 3 are shorter runs, so the full lane
    // blocks and the remainder split differently for each length.
    for (const int length : { 460, 110, 3 })
    {
        // 836 lags, from 1 to maxPeriod - 1 at 44100 Hz. The farthest sample read is 1 + 835 + 459
        // = 2295, inside the 3000 samples of noise.
        const int count = 836;
        std::vector<double> sums (static_cast<size_t> (count));
        // The second pointer starts at data + 1, so sums[j] belongs to lag j + 1.
        kernel (data.data(), data.data() + 1, length, count, sums.data());

        for (int j = 0; j < count; ++j)
        {
            double expected = 0.0;
            for (int k = 0; k < length; ++k)
            {
                const double difference = data[static_cast<size_t> (k)] - data[static_cast<size_t> (1 + j + k)];
                // Summing in order from 0.0 fixes the rounding that every unit must reproduce
                // exactly.
                expected = expected + difference * difference;
            }
            ASSERT_EQ (sums[static_cast<size_t> (j)], expected) << "length " << length << " lag " << j + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Units, DifferenceSums,
                          testing::Values (VectorUnit::Baseline, VectorUnit::Avx2, VectorUnit::Avx512));

TEST (DifferenceSums, TheVoiceUsesTheWidestUnit)
{
    PitchVoice voice;
    // The kernel function pointers are compared on a voice that was never prepared, so the choice
    // is already made at construction.
    EXPECT_EQ (voice.differenceSums, squaredDifferenceSumsFor (widestVectorUnit()));
}
} // namespace
