#include "VoiceTestSignals.h"
#include "engine/HopPlan.h"
#include "engine/IntervalRule.h"
#include "engine/RatioRange.h"
#include "engine/VoiceLengths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace voicetest;

namespace
{
double semitoneRatio (double semitones)
{
    return std::pow (2.0, semitones / 12.0);
}

HopPlan planAt (double sampleRate, double ratio, bool fractional = false)
{
    HopPlan plan;
    plan.configure (voiceLengthsAt (sampleRate), lowestRatio());
    plan.setFractional (fractional);
    plan.setRatio (ratio);
    return plan;
}

struct FixedCase
{
    int semitones;
    int outputHop;
};

class FixedIntervalHops : public testing::TestWithParam<FixedCase> {};

// At 44100 Hz a segment is 264 samples and the longest lag 837. The voice
// takes the interval's ratio, and a hop spans the segment over it, truncated,
// read at the segment over the hop.
TEST_P (FixedIntervalHops, SetTheRatioAndTheHopLengths)
{
    const auto& c = GetParam();
    PitchVoice voice;
    prepareFixed (voice, 44100.0, c.semitones, false);
    EXPECT_NEAR (voice.ratio(), semitoneRatio (c.semitones), 1e-13);

    const HopPlan plan = planAt (44100.0, voice.ratio());

    EXPECT_EQ (plan.ratio(), voice.ratio());
    EXPECT_EQ (plan.outputHop(), c.outputHop);
    EXPECT_EQ (plan.hopThreshold(), 837 + (c.semitones < 0 ? c.outputHop : 264));
    EXPECT_EQ (plan.readStep(), 264.0 / c.outputHop);
    EXPECT_EQ (plan.readPhase(), 0.0);
}

INSTANTIATE_TEST_SUITE_P (EveryPitchChoice, FixedIntervalHops,
                          testing::Values (FixedCase { -12, 528 }, FixedCase { -11, 498 }, FixedCase { -10, 470 },
                                           FixedCase { -9, 443 }, FixedCase { -8, 419 }, FixedCase { -7, 395 },
                                           FixedCase { -6, 373 }, FixedCase { -5, 352 }, FixedCase { -4, 332 },
                                           FixedCase { -3, 313 }, FixedCase { -2, 296 }, FixedCase { -1, 279 },
                                           FixedCase { 0, 264 }, FixedCase { 1, 249 }, FixedCase { 2, 235 },
                                           FixedCase { 3, 221 }, FixedCase { 4, 209 }, FixedCase { 5, 197 },
                                           FixedCase { 6, 186 }, FixedCase { 7, 176 }, FixedCase { 8, 166 },
                                           FixedCase { 9, 156 }, FixedCase { 10, 148 }, FixedCase { 11, 139 },
                                           FixedCase { 12, 132 }));
} // namespace

namespace
{
// Every way a ratio is set, at its extremes. "Keyboard-Force Mode" folds a
// played key over a detected note to nearly 5 (key B with the wheel up over
// an A, "Pitch" "+12"), which would leave a hop shorter than the crossfade
// and send the splice before the input buffer.
struct RatioSource
{
    const char* name;
    RatioMode mode;
    int semitones;
    double keyboardValue;
    double detune;
    int note;
    double inputHz;
    int harmonyRow = -1;
};

const RatioSource ratioSources[] {
    { "+12 detuned up", RatioMode::Fixed, 12, 0.0, 1.0, 0, 220.0 },
    { "-12 detuned down", RatioMode::Fixed, -12, 0.0, -1.0, 0, 220.0 },
    { "7th Harmony over C, detuned up", RatioMode::Harmony, 0, 0.0, 1.0, 3, 261.63, 5 },
    { "2nd Harmony over A, detuned down", RatioMode::Harmony, 0, 0.0, -1.0, 0, 220.0, 0 },
    { "Keyboard-Modu up", RatioMode::KeyboardModu, 12, 13.0, 1.0, 0, 220.0 },
    { "Keyboard-Modu down", RatioMode::KeyboardModu, -12, -2.0, -1.0, 0, 220.0 },
    { "Keyboard-Force B, wheel up, over A", RatioMode::KeyboardForce, 12, 13.0, 1.0, 0, 220.0 },
    { "Keyboard-Force over a negative note", RatioMode::KeyboardForce, 12, 13.0, 1.0, -11, 220.0 },
    { "Keyboard-Force down", RatioMode::KeyboardForce, -12, -2.0, -1.0, 11, 207.65 },
};

struct BoundCase
{
    double sampleRate;
    size_t source;
};

class RatioBound : public testing::TestWithParam<BoundCase> {};

// The ratio within the range a voice runs, the hop planned for it no shorter
// than the crossfade, and the input a hop waits for within the latency.
void expectWithinTheBounds (double ratio, double sampleRate, int latency)
{
    const VoiceLengths lengths = voiceLengthsAt (sampleRate);
    EXPECT_GE (ratio, lowestRatio());
    EXPECT_LE (ratio, HopPlan::highestRatio (lengths.segment, lengths.crossfade));
    const HopPlan plan = planAt (sampleRate, ratio);
    EXPECT_GE (plan.outputHop(), lengths.crossfade);
    EXPECT_LE (plan.hopThreshold() - 1, latency);
}

// The settings' ratio at prepare, the plan's hold on the ratio the source
// gives for its note, and the voice's ratio once the loop has run on it.
TEST_P (RatioBound, HoldsForEverySourceAndTheLoopRunsOnIt)
{
    const auto& c = GetParam();
    const RatioSource& s = ratioSources[c.source];
    SCOPED_TRACE (s.name);
    VoiceSettings settings;
    settings.rule.mode = s.mode;
    settings.rule.semitones = s.semitones;
    settings.rule.harmonyRow = s.harmonyRow;
    settings.rule.keyOffset = 12;
    settings.rule.keyboardValue = s.keyboardValue;
    settings.rule.detune = s.detune;
    PitchVoice voice;
    prepareWith (voice, c.sampleRate, settings);
    expectWithinTheBounds (voice.ratio(), c.sampleRate, voice.latency());

    expectWithinTheBounds (planAt (c.sampleRate, settings.rule.ratioFor (s.note)).ratio(), c.sampleRate, voice.latency());

    const auto output = runInBlocks (voice, sine (s.inputHz, c.sampleRate, static_cast<int> (0.15 * c.sampleRate)), 512);
    expectWithinTheBounds (voice.ratio(), c.sampleRate, voice.latency());
    EXPECT_TRUE (std::all_of (output.begin(), output.end(), [] (double y) { return std::isfinite (y) && std::fabs (y) < 2.0; }));
}

std::vector<BoundCase> boundCases()
{
    std::vector<BoundCase> cases;
    for (const double rate : { 8000.0, 44100.0, 384000.0 })
        for (size_t source = 0; source < std::size (ratioSources); ++source)
            cases.push_back ({ rate, source });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Rates, RatioBound, testing::ValuesIn (boundCases()));

TEST (RatioBound, TheHighestIsTwoPointFourAtCommonRates)
{
    EXPECT_EQ (HopPlan::highestRatio (264, 110), 2.4);
    EXPECT_EQ (HopPlan::highestRatio (288, 120), 2.4);
}
} // namespace

namespace
{
class FractionalHops : public testing::TestWithParam<double> {};

// Fractional hops read at the ratio itself, and each starts where the
// previous one's read left off, so over many hops they average the segment
// over the ratio: the read positions of n hops span n segments plus the
// phase left over, which is less than one step.
TEST_P (FractionalHops, AverageTheSegmentOverTheRatio)
{
    const double ratio = GetParam();
    HopPlan plan = planAt (44100.0, ratio, true);
    const int longestHop = static_cast<int> (264 / lowestRatio());

    int64_t total = 0;
    const int hops = 1000;
    for (int n = 0; n < hops; ++n)
    {
        ASSERT_EQ (plan.readStep(), ratio);
        ASSERT_GE (plan.readPhase(), 0.0);
        ASSERT_LT (plan.readPhase(), ratio);
        ASSERT_GE (plan.outputHop(), 110);
        ASSERT_LE (plan.outputHop(), longestHop);
        // The hop's last step reaches the next segment's start, its last but one does not.
        ASSERT_GE (plan.readPhase() + plan.outputHop() * ratio, 264.0) << n;
        ASSERT_LT (plan.readPhase() + (plan.outputHop() - 1) * ratio, 264.0) << n;
        ASSERT_EQ (plan.hopThreshold(), 837 + (ratio < 1.0 ? plan.outputHop() : 264));
        total += plan.outputHop();
        plan.advance();
    }
    EXPECT_NEAR (static_cast<double> (total), hops * 264.0 / ratio, 1.0);
}

INSTANTIATE_TEST_SUITE_P (Ratios, FractionalHops,
                          testing::Values (semitoneRatio (7), semitoneRatio (4), semitoneRatio (-5), semitoneRatio (-11),
                                           semitoneRatio (12.5), 0.5, 1.0));

// 264 / lowestRatio lies between 627 and 628; the latency is reckoned from
// the whole-sample hop of 627, and a fractional hop never exceeds it. The
// read then falls short of the next segment and starts it on its first sample.
TEST (FractionalHops, AtTheLowestRatioAreHeldToTheLongestWholeSampleHop)
{
    HopPlan plan = planAt (44100.0, lowestRatio(), true);
    for (int n = 0; n < 10; ++n)
    {
        EXPECT_EQ (plan.outputHop(), 627) << n;
        EXPECT_EQ (plan.readPhase(), 0.0) << n;
        plan.advance();
    }
    EXPECT_EQ (planAt (44100.0, lowestRatio()).outputHop(), 627);
}

// Switching fractional hops off plans the whole-sample hop and reads the
// next segment from its start; switching them on again starts there too,
// while asking for the mode already set changes nothing.
TEST (FractionalHops, SwitchingPlansTheHopAtOnce)
{
    const double ratio = semitoneRatio (7);
    HopPlan plan = planAt (44100.0, ratio, true);
    for (int n = 0; n < 3; ++n)
        plan.advance();
    const double phase = plan.readPhase();
    ASSERT_GT (phase, 0.0);

    plan.setFractional (true);
    EXPECT_EQ (plan.readPhase(), phase);

    plan.setFractional (false);
    EXPECT_FALSE (plan.fractional());
    EXPECT_EQ (plan.readPhase(), 0.0);
    EXPECT_EQ (plan.outputHop(), 176);
    EXPECT_EQ (plan.readStep(), 264.0 / 176);

    plan.setFractional (true);
    EXPECT_TRUE (plan.fractional());
    EXPECT_EQ (plan.readPhase(), 0.0);
    EXPECT_EQ (plan.readStep(), ratio);
    EXPECT_EQ (plan.outputHop(), static_cast<int> (std::ceil (264.0 / ratio)));
}
} // namespace
