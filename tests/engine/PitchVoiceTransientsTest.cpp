/*
 * Tests PitchVoice's transient detector: the decay coefficient pairs prepared per rate, the marks
 * markTransients writes as input arrives, the splice offset transientSpliceOffset takes from the
 * newest mark, and that buildSegment uses that offset only in transient mode. The tests drive the
 * voice's members directly. Before each markTransients call they copy samples into
 * transientBuffer, reset transientScanned to 0 and set inputFill to the count. A mark reads 1.0 at
 * an onset and 0.0 elsewhere. The splice rule may leave a mark changed, and the cases state
 * exactly what each mark must read afterwards.
 */
#include "VoiceTestSignals.h"

#include <gtest/gtest.h>

using namespace voicetest;

namespace
{
// Expected decays per rate. Each coefficient array holds the decay at index 0 and one minus it at
// index 1.
struct CoefficientCase
{
    double sampleRate;
    double attack, hold, slow;
};

class TransientCoefficients : public testing::TestWithParam<CoefficientCase> {};

TEST_P (TransientCoefficients, ArePairsOfDecayAndItsComplement)
{
    const auto& c = GetParam();
    PitchVoice voice;
    prepareFixed (voice, c.sampleRate, 0, true);

    EXPECT_EQ (voice.attackCoefficients[0], c.attack);
    EXPECT_EQ (voice.holdCoefficients[0], c.hold);
    EXPECT_EQ (voice.slowCoefficients[0], c.slow);
    EXPECT_EQ (voice.attackCoefficients[1], 1.0 - c.attack);
    EXPECT_EQ (voice.holdCoefficients[1], 1.0 - c.hold);
    EXPECT_EQ (voice.slowCoefficients[1], 1.0 - c.slow);
}

// EXPECT_EQ compares these constants bit for bit, so any change to how the voice derives them must
// reproduce every digit.
INSTANTIATE_TEST_SUITE_P (Rates, TransientCoefficients,
                          testing::Values (CoefficientCase { 44100.0, 0.9914878835315175, 0.9978651441935537, 0.99996153225843 },
                                           CoefficientCase { 48000.0, 0.9921767802925615, 0.9980384309875864, 0.9999646577072007 }));

// Marks a signal the way the loop does, one hop's worth of new input at a time.
std::vector<double> marksOf (const std::vector<double>& signal)
{
    // Unison with transient mode on; only the detector is exercised, so the ratio does not affect
    // the marks.
    PitchVoice voice;
    prepareFixed (voice, 44100.0, 0, true);
    std::vector<double> marks;
    const size_t hop = 264;
    for (size_t start = 0; start < signal.size(); start += hop)
    {
        const size_t count = std::min (hop, signal.size() - start);
        // markTransients overwrites the fresh samples in place with marks, so the copy taken after
        // the call reads marks rather than signal.
        std::copy_n (signal.begin() + static_cast<long> (start), count, voice.transientBuffer.begin());
        voice.transientScanned = 0;
        voice.inputFill = static_cast<int> (count);
        voice.markTransients();
        marks.insert (marks.end(), voice.transientBuffer.begin(), voice.transientBuffer.begin() + static_cast<long> (count));
    }
    return marks;
}

// Collects the indexes of 1.0 marks; any value other than 0.0 or 1.0 fails the test and is left
// out of the positions.
std::vector<size_t> markPositions (const std::vector<double>& marks)
{
    std::vector<size_t> positions;
    for (size_t n = 0; n < marks.size(); ++n)
    {
        if (marks[n] == 1.0)
            positions.push_back (n);
        else
            EXPECT_EQ (marks[n], 0.0) << n;
    }
    return positions;
}

TEST (TransientMarks, SilenceGivesNone)
{
    EXPECT_TRUE (markPositions (marksOf (std::vector<double> (3 * 44100, 0.0))).empty());
}

// A steady tone keeps the detector in its transient state: no second mark
// until the level has dropped far enough.
TEST (TransientMarks, AToneBurstGivesOneMarkAtItsOnset)
{
    const size_t onset = 20000;
    std::vector<double> burst (onset, 0.0);
    const auto tone = sine (441.0, 44100.0, 2 * 44100, 0.3);
    burst.insert (burst.end(), tone.begin(), tone.end());

    const auto positions = markPositions (marksOf (burst));

    ASSERT_EQ (positions.size(), 1u);
    EXPECT_GE (positions[0], onset);
    // The mark must land within 100 samples after the tone starts, never before it.
    EXPECT_LT (positions[0], onset + 100);
}

TEST (TransientMarks, ARepeatedAttackMarksAgainOnlyAfterTheLevelHasFallen)
{
    const auto tone = sine (441.0, 44100.0, 22050, 0.3);
    std::vector<double> signal (10000, 0.0);
    for (int note = 0; note < 2; ++note)
    {
        signal.insert (signal.end(), tone.begin(), tone.end());
        signal.insert (signal.end(), 22050, 0.0);
    }
    // The second phrase doubles the level with no fall in between, so the detector stays in its
    // transient state and marks only once; the first phrase has half a second of silence between
    // notes and marks twice.
    std::vector<double> legato (10000, 0.0);
    legato.insert (legato.end(), tone.begin(), tone.end());
    const auto louder = sine (441.0, 44100.0, 22050, 0.6);
    legato.insert (legato.end(), louder.begin(), louder.end());

    EXPECT_EQ (markPositions (marksOf (signal)).size(), 2u);
    EXPECT_EQ (markPositions (marksOf (legato)).size(), 1u);
}

// A mark at scan index i lies at transientBuffer[outputHop - crossfade + i].
struct SpliceRuleCase
{
    int semitones;
    // Relative to outputHop - crossfadeLength, so 300 plants the mark at transientBuffer[outputHop
    // - crossfadeLength + 300].
    int scanIndex;      // where the mark sits; -1 for none
    double mark;
    int expectedOffset; // -1 for no offset
    // What the planted entry must read after the call.
    double markAfter;
};

class TransientSpliceRule : public testing::TestWithParam<SpliceRuleCase> {};

TEST_P (TransientSpliceRule, PlacesTheSpliceAtTheOnset)
{
    const auto& c = GetParam();
    PitchVoice voice;
    prepareFixed (voice, 44100.0, c.semitones, true);
    const int index = voice.outputHop - voice.crossfadeLength + c.scanIndex;
    if (c.scanIndex >= 0)
    {
        voice.transientBuffer[static_cast<size_t> (index)] = c.mark;
        // newestMark tells the rule which entry holds the latest onset.
        voice.newestMark = index;
    }

    const auto offset = voice.transientSpliceOffset();

    // value_or maps "no offset" to -1 so the cases can list it as an int.
    EXPECT_EQ (offset.value_or (-1), c.expectedOffset);
    if (c.scanIndex >= 0)
    {
        EXPECT_EQ (voice.transientBuffer[static_cast<size_t> (index)], c.markAfter);
    }
}

// Caps the up-shift cases: a mark at 842 and a -1.0 mark at 300 both give 836, one below this
// value.
constexpr int maxLag44100 = 837;

INSTANTIATE_TEST_SUITE_P (Cases, TransientSpliceRule,
                          testing::Values (
                              // below ratio 1 the next segment opens on the onset
                              SpliceRuleCase { -12, 300, 1.0, 190, 0.0 },
                              SpliceRuleCase { -12, 50, 1.0, 0, 0.0 },
                              SpliceRuleCase { -12, 300, -1.0, -1, -1.0 },
                              SpliceRuleCase { -12, -1, 0.0, -1, 0.0 },
                              // at ratio 1 and above the crossfade runs into it once
                              SpliceRuleCase { 0, 300, 1.0, 300, -1.0 },
                              SpliceRuleCase { 12, 300, 1.0, 300, -1.0 },
                              SpliceRuleCase { 12, maxLag44100 + 5, 1.0, maxLag44100 - 1, -1.0 },
                              SpliceRuleCase { 12, 300, -1.0, maxLag44100 - 1, -1.0 },
                              SpliceRuleCase { 12, 50, 1.0, -1, 1.0 },
                              SpliceRuleCase { 12, -1, 0.0, -1, 0.0 }));

// With the same mark planted at 300, transient mode splices at 190; without it the search runs
// over the silent pre-fill and settles on 1.
TEST (TransientSpliceRule, OverridesTheSearchOnlyWhenTransientModeIsOn)
{
    for (const bool transientMode : { true, false })
    {
        PitchVoice voice;
        prepareFixed (voice, 44100.0, -12, transientMode);
        const int index = voice.outputHop - voice.crossfadeLength + 300;
        voice.transientBuffer[static_cast<size_t> (index)] = 1.0;
        voice.newestMark = index;

        voice.buildSegment();

        EXPECT_EQ (voice.spliceOffset, transientMode ? 190 : 1) << transientMode;
    }
}
} // namespace

namespace
{
// In long silence the detector settles into a two-state cycle and silent
// input then skips the filter; the marks and the state must be what the
// filter gives, to the bit, into the next onset.
TEST (TransientMarks, SettledSilenceGivesWhatTheFilterGives)
{
    // 25 seconds of silence let the detector reach its settled cycle before a 0.1 second onset.
    std::vector<double> signal (static_cast<size_t> (25 * 44100), 0.0);
    const auto tone = sine (441.0, 44100.0, 4410, 0.3);
    signal.insert (signal.end(), tone.begin(), tone.end());

    PitchVoice skipping, filtering;
    for (auto* voice : { &skipping, &filtering })
        prepareFixed (*voice, 44100.0, 0, true);
    bool skipped = false;
    // 263-sample steps keep the hops out of step with the cycle's period.
    for (size_t start = 0; start < signal.size(); start += 263)
    {
        const size_t count = std::min<size_t> (263, signal.size() - start);
        // Clearing known before every hop forces this voice to run the filter each time, giving
        // the reference output.
        filtering.silentCycle.known = false;
        // Latched before the hop, so skipped records that the other voice entered at least one hop
        // with the cycle known.
        skipped = skipped || skipping.silentCycle.known;
        for (auto* voice : { &skipping, &filtering })
        {
            std::copy_n (signal.begin() + static_cast<long> (start), count, voice->transientBuffer.begin());
            voice->transientScanned = 0;
            voice->inputFill = static_cast<int> (count);
            voice->markTransients();
        }
        ASSERT_TRUE (std::equal (skipping.transientBuffer.begin(), skipping.transientBuffer.begin() + static_cast<long> (count),
                                 filtering.transientBuffer.begin()))
            << "at " << start;
    }
    EXPECT_TRUE (skipped);
    // sameBits checks the full detector state bit for bit, so a skip that drifted even by rounding
    // would fail here.
    EXPECT_TRUE (sameBits (skipping.transientState(), filtering.transientState()));
}
} // namespace
