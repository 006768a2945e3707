#include "VoiceTestSignals.h"
#include "engine/HopPlan.h"
#include "engine/IntervalRule.h"
#include "engine/RatioRange.h"
#include "engine/RatioTables.h"
#include "engine/VoiceLengths.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace voicetest;

namespace
{
double semitoneRatio (double semitones)
{
    return std::pow (2.0, semitones / 12.0);
}

// The whole-sample hop a voice at 44100 Hz plans for the ratio.
int32_t wholeSampleHop (double ratio)
{
    HopPlan plan;
    plan.configure (voiceLengthsAt (44100.0), lowestRatio());
    plan.setRatio (ratio);
    return plan.outputHop();
}

IntervalRule fixedRule (int semitones, double detune = 0.0)
{
    IntervalRule rule;
    rule.mode = RatioMode::Fixed;
    rule.semitones = semitones;
    rule.detune = detune;
    return rule;
}

constexpr int keyCMajor = 0;
constexpr int keyGMajor = 7;
constexpr int noteA = 0, noteB = 2, noteC = 3, noteE = 7, noteF = 8, noteG = 10;

TEST (SemitoneRatios, AreEqualTemperedToFourteenDigits)
{
    for (size_t i = 0; i < 12; ++i)
        EXPECT_NEAR (semitoneRatios()[i], semitoneRatio (static_cast<double> (i + 1)), 1e-13) << i;
}

TEST (FixedInterval, EveryPitchChoiceIsEqualTempered)
{
    for (int semitones = -12; semitones <= 12; ++semitones)
        EXPECT_NEAR (fixedRule (semitones).ratioFor (0), semitoneRatio (semitones), 1e-13) << semitones;
}

// Exact in the rule and in the voice, which holds it unchanged.
TEST (FixedInterval, OctavesAndUnisonAreExact)
{
    for (const auto& [semitones, expected] : { std::pair { 12, 2.0 }, std::pair { -12, 0.5 }, std::pair { 0, 1.0 } })
    {
        EXPECT_EQ (fixedRule (semitones).ratioFor (0), expected) << semitones;
        PitchVoice voice;
        prepareFixed (voice, 44100.0, semitones, false);
        EXPECT_EQ (voice.ratio(), expected) << semitones;
    }
}

// A fixed interval ignores the detected note, so the detections of a tone
// that is no A leave the voice's ratio as its settings set it.
TEST (FixedInterval, DetectionsLeaveTheRatioAlone)
{
    const IntervalRule rule = fixedRule (5);
    EXPECT_FALSE (rule.followsNote());
    for (int note = -1; note <= 12; ++note)
        EXPECT_EQ (rule.ratioFor (note), rule.ratioFor (0)) << note;

    PitchVoice voice;
    prepareFixed (voice, 44100.0, 5, false);
    const double before = voice.ratio();

    runInBlocks (voice, sine (392.0, 44100.0, 44100 / 2), 512);

    EXPECT_NEAR (voice.detectedFrequency(), 392.0, 2.0);
    EXPECT_EQ (voice.ratio(), before);
}

struct DetuneCase
{
    double detune;
    double expectedRatio;
};

class Detune : public testing::TestWithParam<DetuneCase> {};

TEST_P (Detune, BendsTheUnisonRatio)
{
    const auto& c = GetParam();
    const IntervalRule rule = fixedRule (0, c.detune);
    EXPECT_EQ (rule.ratioFor (0), c.expectedRatio);
    EXPECT_EQ (wholeSampleHop (rule.ratioFor (0)), static_cast<int> (264 / c.expectedRatio));

    VoiceSettings settings = fixedSettings (0, false);
    settings.rule.detune = c.detune;
    PitchVoice voice;
    prepareWith (voice, 44100.0, settings);
    EXPECT_EQ (voice.ratio(), c.expectedRatio);
}

INSTANTIATE_TEST_SUITE_P (Bends, Detune,
                          testing::Values (DetuneCase { 1.0, 1.05946309435929 },
                                           DetuneCase { -0.5, 1.0 / std::pow (1.05946309435929, 0.5) },
                                           DetuneCase { 0.0, 1.0 }));

// Each detection sets the ratio from the rule afresh, so repeated detections
// of the same note do not compound the bend: after many detections of a C
// the voice shifts by the detuned third once.
TEST (Detune, DoesNotAccumulateOverDetections)
{
    const VoiceSettings settings = harmonySettings (1, keyCMajor, 0.5);
    const double once = settings.rule.ratioFor (noteC);
    EXPECT_NEAR (once, semitoneRatio (4.5), 1e-12);

    PitchVoice voice;
    prepareWith (voice, 44100.0, settings);
    runInBlocks (voice, sine (261.63, 44100.0, 44100 / 2), 512);

    EXPECT_NEAR (voice.detectedFrequency(), 261.63, 2.0);
    EXPECT_EQ (voice.ratio(), once);
}

struct HarmonyCase
{
    int row;
    int keyIndex;
    int note;
    int semitones;
};

class HarmonyInterval : public testing::TestWithParam<HarmonyCase> {};

TEST_P (HarmonyInterval, DependsOnTheDetectedNoteInTheKey)
{
    const auto& c = GetParam();
    const IntervalRule rule = harmonySettings (c.row, c.keyIndex).rule;
    EXPECT_TRUE (rule.followsNote());
    EXPECT_NEAR (rule.ratioFor (c.note), semitoneRatio (c.semitones), 1e-13);
}

INSTANTIATE_TEST_SUITE_P (Examples, HarmonyInterval,
                          testing::Values (HarmonyCase { 1, keyCMajor, noteC, 4 },
                                           HarmonyCase { 1, keyCMajor, noteE, 3 },
                                           HarmonyCase { 1, keyCMajor, noteB, 3 },
                                           HarmonyCase { 1, keyGMajor, noteG, 4 },
                                           HarmonyCase { 0, keyCMajor, noteE, 3 },
                                           HarmonyCase { 0, keyCMajor, noteB, 3 },
                                           HarmonyCase { 2, keyCMajor, noteF, 4 },
                                           HarmonyCase { 3, keyCMajor, noteB, 6 },
                                           HarmonyCase { 5, keyCMajor, noteG, 10 },
                                           // outside 0..11 counts as A
                                           HarmonyCase { 1, keyCMajor, -1, 3 },
                                           HarmonyCase { 1, keyCMajor, 12, 3 },
                                           HarmonyCase { 4, keyCMajor, noteA, 8 }));

struct RetuneCase
{
    Retuning how;
    int semitones;
};

class HarmonyRetune : public testing::TestWithParam<RetuneCase> {};

// Before its first detection a voice takes the ratio for note 0, an A: in C
// major a minor third. A retune that restarts the streams goes back to it;
// one that goes on seamlessly takes the ratio for the detector's last note,
// and one that changes nothing a hop uses keeps the ratio.
TEST_P (HarmonyRetune, TakesNoteZeroOnRestartingTheStreams)
{
    const auto& c = GetParam();
    PitchVoice voice;
    prepareHarmony (voice, 44100.0, 1, keyCMajor);
    EXPECT_NEAR (voice.ratio(), semitoneRatio (3), 1e-13);
    runInBlocks (voice, sine (261.63, 44100.0, 44100 / 2), 512);
    ASSERT_NEAR (voice.ratio(), semitoneRatio (4), 1e-13);

    voice.retune (harmonySettings (1, keyCMajor), c.how);

    EXPECT_NEAR (voice.ratio(), semitoneRatio (c.semitones), 1e-13);
}

INSTANTIATE_TEST_SUITE_P (Retunings, HarmonyRetune,
                          testing::Values (RetuneCase { Retuning::FromSilence, 3 }, RetuneCase { Retuning::Restart, 3 },
                                           RetuneCase { Retuning::Seamless, 4 }, RetuneCase { Retuning::None, 4 }));

struct KeyboardCase
{
    RatioMode mode;
    int semitones;
    double keyboardValue;
    int note;
    double shift;
};

class KeyboardInterval : public testing::TestWithParam<KeyboardCase> {};

TEST_P (KeyboardInterval, FollowsTheKeyboardValue)
{
    const auto& c = GetParam();
    IntervalRule rule;
    rule.mode = c.mode;
    rule.semitones = c.semitones;
    rule.keyboardValue = c.keyboardValue;
    EXPECT_TRUE (rule.followsNote());

    const double ratio = rule.ratioFor (c.note);

    EXPECT_NEAR (ratio, semitoneRatio (c.shift), 1e-13);
    EXPECT_EQ (wholeSampleHop (ratio), static_cast<int> (264 / ratio));
}

INSTANTIATE_TEST_SUITE_P (Examples, KeyboardInterval,
                          testing::Values (KeyboardCase { RatioMode::KeyboardForce, 0, 0.0, noteA, 3.0 },
                                           KeyboardCase { RatioMode::KeyboardForce, 0, 0.0, noteG, -7.0 },
                                           KeyboardCase { RatioMode::KeyboardForce, 0, 0.0, 11, 4.0 },
                                           KeyboardCase { RatioMode::KeyboardForce, 0, 0.0, noteC, 0.0 },
                                           KeyboardCase { RatioMode::KeyboardForce, 0, 11.0, noteA, 14.0 },
                                           KeyboardCase { RatioMode::KeyboardForce, 0, 11.0, noteB, 12.0 },
                                           KeyboardCase { RatioMode::KeyboardForce, 0, 0.5, noteC, 0.5 },
                                           KeyboardCase { RatioMode::KeyboardForce, -12, 0.0, noteC, 0.0 },
                                           KeyboardCase { RatioMode::KeyboardModu, 12, 7.0, noteA, 7.0 },
                                           KeyboardCase { RatioMode::KeyboardModu, -12, -5.0, noteA, -5.0 },
                                           KeyboardCase { RatioMode::KeyboardModu, 2, 3.0, noteA, 5.0 },
                                           KeyboardCase { RatioMode::KeyboardModu, 12, 2.0, noteA, 14.0 }));

TEST (LowestRatio, IsFifteenSemitonesDown)
{
    EXPECT_NEAR (lowestRatio(), semitoneRatio (-15.0), 1e-12);
}
} // namespace

namespace
{
struct SungNoteCase
{
    double inputHz;
    int outputHop; // of the interval the detected note selects
};

class HarmonyInTheLoop : public testing::TestWithParam<SungNoteCase> {};

// The detector's note picks the interval within the running loop: in C major
// a C is harmonised a major third up, an E a minor third up. The output runs
// at the input pitch times the read step of the hop planned for it.
TEST_P (HarmonyInTheLoop, ShiftsEachNoteByItsDiatonicThird)
{
    const auto& c = GetParam();
    PitchVoice voice;
    prepareHarmony (voice, 44100.0);

    const auto output = runInBlocks (voice, sine (c.inputHz, 44100.0, 2 * 44100), 512);

    EXPECT_EQ (wholeSampleHop (voice.ratio()), c.outputHop);
    const double expectedHz = c.inputHz * 264.0 / c.outputHop;
    EXPECT_NEAR (zeroCrossingFrequency (output, 44100, output.size(), 44100.0), expectedHz, 0.5);
}

INSTANTIATE_TEST_SUITE_P (CMajor, HarmonyInTheLoop,
                          testing::Values (SungNoteCase { 261.63, 209 }, SungNoteCase { 329.63, 221 }));
} // namespace
