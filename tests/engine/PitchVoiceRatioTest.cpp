/*
 * Pins the shift ratio a voice derives in each ratio mode (fixed interval, detune, harmony over
 * the detected note and the two keyboard modes), together with the output hop, hop threshold and
 * read step that follow from it. Most tests prepare a voice and, where the mode depends on the
 * sung note, call updateRatio with a note index counted from A as 0. One suite runs the whole loop
 * on sines so that the detected note chooses the harmony. The last checks that every source, at
 * rates from 8000 to 384000 Hz, keeps the ratio and hop inside the bounds from RatioRange.
 */
#include "VoiceTestSignals.h"
#include "engine/RatioRange.h"
#include "engine/RatioTables.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace voicetest;

namespace
{
double semitoneRatio (double semitones)
{
    return std::pow (2.0, semitones / 12.0);
}

TEST (SemitoneRatios, AreEqualTemperedToFourteenDigits)
{
    // Entry i holds the ratio of i + 1 semitones, so the table runs from one semitone up to the
    // octave.
    for (size_t i = 0; i < 12; ++i)
        EXPECT_NEAR (semitoneRatios()[i], semitoneRatio (static_cast<double> (i + 1)), 1e-13) << i;
}

struct FixedCase
{
    int semitones;
    int outputHop;
};

class FixedInterval : public testing::TestWithParam<FixedCase> {};

TEST_P (FixedInterval, SetsTheRatioAndTheHopLengths)
{
    const auto& c = GetParam();
    PitchVoice voice;
    prepareFixed (voice, 44100.0, c.semitones, false);

    EXPECT_NEAR (voice.ratio, semitoneRatio (c.semitones), 1e-13);
    EXPECT_EQ (voice.outputHop, c.outputHop);
    // A downward shift adds the longer output hop to the threshold; upward or at unison the
    // threshold uses the segment length. Worked at -12: maxLag + 528.
    EXPECT_EQ (voice.hopThreshold, voice.maxLag + (c.semitones < 0 ? c.outputHop : voice.segmentLength));
    // Worked: at -12 the read step is the segment length over the hop, 264 / 528 = 0.5.
    EXPECT_EQ (voice.readStep, 264.0 / c.outputHop);
}

// Each hop is 264, the 44100 Hz segment length, divided by the ratio and truncated: 264 / 2^(1/12)
// = 249.2 gives 249, and 264 / 0.5 = 528.
INSTANTIATE_TEST_SUITE_P (EveryPitchChoice, FixedInterval,
                          testing::Values (FixedCase { -12, 528 }, FixedCase { -11, 498 }, FixedCase { -10, 470 },
                                           FixedCase { -9, 443 }, FixedCase { -8, 419 }, FixedCase { -7, 395 },
                                           FixedCase { -6, 373 }, FixedCase { -5, 352 }, FixedCase { -4, 332 },
                                           FixedCase { -3, 313 }, FixedCase { -2, 296 }, FixedCase { -1, 279 },
                                           FixedCase { 0, 264 }, FixedCase { 1, 249 }, FixedCase { 2, 235 },
                                           FixedCase { 3, 221 }, FixedCase { 4, 209 }, FixedCase { 5, 197 },
                                           FixedCase { 6, 186 }, FixedCase { 7, 176 }, FixedCase { 8, 166 },
                                           FixedCase { 9, 156 }, FixedCase { 10, 148 }, FixedCase { 11, 139 },
                                           FixedCase { 12, 132 }));

TEST (FixedInterval, OctavesAndUnisonAreExact)
{
    for (const auto& [semitones, expected] : { std::pair { 12, 2.0 }, std::pair { -12, 0.5 }, std::pair { 0, 1.0 } })
    {
        PitchVoice voice;
        prepareFixed (voice, 44100.0, semitones, false);
        EXPECT_EQ (voice.ratio, expected) << semitones;
    }
}

TEST (FixedInterval, DetectorRunsLeaveTheRatioAlone)
{
    PitchVoice voice;
    prepareFixed (voice, 44100.0, 5, false);
    const double before = voice.ratio;

    // In Fixed mode the note passed in, here 7, leaves the ratio unchanged.
    voice.updateRatio (7);

    EXPECT_EQ (voice.ratio, before);
}

struct DetuneCase
{
    double detune;
    double expectedRatio;
};

class Detune : public testing::TestWithParam<DetuneCase> {};

TEST_P (Detune, BendsTheUnisonRatio)
{
    PitchVoice voice;
    voice.detune = GetParam().detune;
    prepareFixed (voice, 44100.0, 0, false);

    EXPECT_EQ (voice.ratio, GetParam().expectedRatio);
    EXPECT_EQ (voice.outputHop, static_cast<int> (264 / GetParam().expectedRatio));
}

// The expected ratio is the one-semitone ratio raised to the detune, so 1.0 is a semitone up and
// -0.5 half a semitone down. At 1.0 the hop is 264 / 1.0595 = 249.2, truncated to 249.
INSTANTIATE_TEST_SUITE_P (Bends, Detune,
                          testing::Values (DetuneCase { 1.0, 1.05946309435929 },
                                           DetuneCase { -0.5, 1.0 / std::pow (1.05946309435929, 0.5) },
                                           DetuneCase { 0.0, 1.0 }));

// Every path sets the base ratio before detuning, so repeated detector runs
// do not compound the bend.
TEST (Detune, DoesNotAccumulateOverDetectorRuns)
{
    PitchVoice voice;
    // Row 1 in C major with a detune of half a semitone. Note 3 is C, which row 1 takes 4
    // semitones up, so the expected total is 4.5.
    prepareHarmony (voice, 44100.0, 1, 0, 0.5);

    voice.updateRatio (3);
    const double once = voice.ratio;
    voice.updateRatio (3);

    EXPECT_EQ (voice.ratio, once);
    EXPECT_NEAR (once, semitoneRatio (4.5), 1e-12);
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
    PitchVoice voice;
    prepareHarmony (voice, 44100.0, c.row, c.keyIndex);

    voice.updateRatio (c.note);

    EXPECT_NEAR (voice.ratio, semitoneRatio (c.semitones), 1e-13);
}

constexpr int keyCMajor = 0;
constexpr int keyGMajor = 7;
constexpr int noteA = 0, noteB = 2, noteC = 3, noteE = 7, noteF = 8, noteG = 10;

// Row 1 in C major gives C a major third (4) and E and B a minor third (3), and in G major the
// tonic G again gets 4. The -1 and 12 cases expect the 3 that row 1 gives A.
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

TEST (HarmonyInterval, RetuneUsesNoteZero)
{
    PitchVoice voice;
    prepareHarmony (voice, 44100.0, 1, keyCMajor);

    // Prepare retunes with note 0, A, which row 1 in C major takes up a minor third, 3 semitones.
    EXPECT_NEAR (voice.ratio, semitoneRatio (3), 1e-13);
}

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
    PitchVoice voice;
    voice.ratioMode = c.mode;
    voice.semitones = c.semitones;
    voice.keyboardValue = c.keyboardValue;
    voice.prepare (44100.0);

    voice.updateRatio (c.note);

    EXPECT_NEAR (voice.ratio, semitoneRatio (c.shift), 1e-13);
    // After updateRatio the hop follows the new ratio, truncated from 264 / ratio as in the fixed
    // cases.
    EXPECT_EQ (voice.outputHop, static_cast<int> (264 / voice.ratio));
}

// In Keyboard-Force the expected shifts put the output on C plus the keyboard value whatever the
// sung note: from A (0) 3 up, from G (10) 7 down, and from note 11 the 8 down becomes 4 up. The
// -12 pitch setting over C still gives 0. In Keyboard-Modu, 2 with 3 gives 5 and 12 with 2 gives
// 14, while 12 with 7 and -12 with -5 give the keyboard value alone.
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
// a C is harmonised a major third up, an E a minor third up.
TEST_P (HarmonyInTheLoop, ShiftsEachNoteByItsDiatonicThird)
{
    const auto& c = GetParam();
    PitchVoice voice;
    prepareHarmony (voice, 44100.0);

    // Two seconds in 512-sample blocks leave the detector time to settle on the sung note before
    // the hop and frequency are read.
    const auto output = runInBlocks (voice, sine (c.inputHz, 44100.0, 2 * 44100), 512);

    EXPECT_EQ (voice.outputHop, c.outputHop);
    // The expected frequency uses the integer hop, not the tempered interval: 261.63 * 264 / 209 =
    // 330.5 Hz for the C.
    const double expectedHz = c.inputHz * 264.0 / c.outputHop;
    EXPECT_NEAR (zeroCrossingFrequency (output, 44100, output.size(), 44100.0), expectedHz, 0.5);
}

// 209 and 221 are the 44100 Hz hops for 4 and 3 semitones up, as in the fixed-interval table.
INSTANTIATE_TEST_SUITE_P (CMajor, HarmonyInTheLoop,
                          testing::Values (SungNoteCase { 261.63, 209 }, SungNoteCase { 329.63, 221 }));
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
    // -1 for sources outside Harmony mode; the two Harmony sources name rows 5 and 0.
    int harmonyRow = -1;
};

// Each source is prepared, updated with its note, then run on a sine at inputHz. The detune of ±1
// pushes each extreme a further semitone out.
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

void expectWithinTheBounds (const PitchVoice& voice)
{
    // The highest ratio depends on the segment and crossfade lengths, so it is taken from the
    // prepared voice at each rate.
    EXPECT_GE (voice.ratio, lowestRatio());
    EXPECT_LE (voice.ratio, highestRatio (voice.segmentLength, voice.crossfadeLength));
    EXPECT_GE (voice.outputHop, voice.crossfadeLength);
    EXPECT_LE (voice.hopThreshold - 1, voice.latency);
}

TEST_P (RatioBound, HoldsForEverySourceAndTheLoopRunsOnIt)
{
    const auto& c = GetParam();
    const RatioSource& s = ratioSources[c.source];
    SCOPED_TRACE (s.name);
    PitchVoice voice;
    voice.ratioMode = s.mode;
    voice.semitones = s.semitones;
    voice.harmonyRow = s.harmonyRow;
    voice.keyOffset = 12;
    voice.keyboardValue = s.keyboardValue;
    voice.detune = s.detune;
    voice.prepare (c.sampleRate);
    // The bounds are checked after prepare, after the update with the source's note and after 0.15
    // s of processing, since each of these sets the ratio.
    expectWithinTheBounds (voice);

    voice.updateRatio (s.note);
    expectWithinTheBounds (voice);

    const auto output = runInBlocks (voice, sine (s.inputHz, c.sampleRate, static_cast<int> (0.15 * c.sampleRate)), 512);
    expectWithinTheBounds (voice);
    // Even at the clamped ratio, the audio must stay finite and below 2 in magnitude.
    EXPECT_TRUE (std::all_of (output.begin(), output.end(), [] (double y) { return std::isfinite (y) && std::fabs (y) < 2.0; }));
}

// Three rates times the nine sources give 27 cases. 8000 and 384000 Hz stretch every length that
// scales with the rate.
std::vector<BoundCase> boundCases()
{
    std::vector<BoundCase> cases;
    for (const double rate : { 8000.0, 44100.0, 384000.0 })
        for (size_t source = 0; source < std::size (ratioSources); ++source)
            cases.push_back ({ rate, source });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Rates, RatioBound, testing::ValuesIn (boundCases()));

TEST (RatioBound, TheHighestIsTwoPointFourAtCommonRatesAndTheLowestIsFifteenSemitonesDown)
{
    // 264 / 110 and 288 / 120 are both exactly 2.4, and at that ratio the hop 264 / 2.4 = 110
    // equals the crossfade, the shortest hop the bound check accepts.
    EXPECT_EQ (highestRatio (264, 110), 2.4);
    EXPECT_EQ (highestRatio (288, 120), 2.4);
    // About 0.42, so the -12 sources detuned a further semitone down, to -13, stay above it.
    EXPECT_NEAR (lowestRatio(), semitoneRatio (-15.0), 1e-12);
}
} // namespace
