#include "VoiceTestSignals.h"
#include "engine/HopPlan.h"
#include "engine/SegmentReader.h"
#include "engine/TransientMarker.h"
#include "engine/VoiceLengths.h"
#include "filters/TransientHighPass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <string>

using namespace voicetest;

namespace
{
// Room for a voice's buffered input at 44100 Hz and more.
constexpr int capacity = 4096;

// The decay g of each one-pole smoother; each runs as the pair { g, 1 - g }.
struct Smoothers
{
    double attack, hold, slow;
};

constexpr Smoothers smoothersAt44100 { 0.9914878835315175, 0.9978651441935537, 0.99996153225843 };
constexpr Smoothers smoothersAt48000 { 0.9921767802925615, 0.9980384309875864, 0.9999646577072007 };

// The detector as it is meant to run, every sample through the filter: on
// the rectified 5 Hz high-passed input, a fast envelope (attack, or hold
// while in a transient) and a slow one; the fast one rising 0.0007 above the
// slow one marks an onset, and falling below 0.45 of that level ends it.
class ReferenceDetector
{
public:
    ReferenceDetector (double sampleRate, Smoothers smoothers) : g (smoothers) { filter.configure (sampleRate); }

    // Turns count samples into marks in place.
    void mark (double* samples, int count)
    {
        filter.filterInPlace (count, samples);
        for (int k = 0; k < count; ++k)
            samples[k] = follow (samples[k]);
    }

    TransientState state() const { return { filter.state, s.fastEnvelope, s.slowEnvelope, s.inTransient }; }
    int onsets = 0;
    int releases = 0;

private:
    double follow (double filtered)
    {
        constexpr double floorOffset = 1e-20;
        const double a = std::fabs (filtered) + floorOffset;
        if (s.inTransient)
        {
            s.fastEnvelope = a * (1.0 - g.hold) + s.fastEnvelope * g.hold;
            s.slowEnvelope = (s.fastEnvelope + floorOffset) * (1.0 - g.slow) + s.slowEnvelope * g.slow;
            if ((s.slowEnvelope + 0.0007) * 0.45 > s.fastEnvelope)
            {
                s.inTransient = false;
                ++releases;
            }
            return 0.0;
        }
        s.fastEnvelope = a * (1.0 - g.attack) + g.attack * s.fastEnvelope;
        s.slowEnvelope = (s.fastEnvelope + floorOffset) * (1.0 - g.slow) + s.slowEnvelope * g.slow;
        if (s.fastEnvelope > s.slowEnvelope + 0.0007)
        {
            s.inTransient = true;
            ++onsets;
            return 1.0;
        }
        return 0.0;
    }

    Smoothers g;
    TransientHighPass filter;
    TransientState s;
};

std::vector<double> silenceThenTone (size_t silence, int toneSamples, double amplitude = 0.3)
{
    std::vector<double> signal (silence, 0.0);
    const auto tone = sine (441.0, 44100.0, toneSamples, amplitude);
    signal.insert (signal.end(), tone.begin(), tone.end());
    return signal;
}

struct CoefficientCase
{
    double sampleRate;
    Smoothers smoothers;
};

void PrintTo (const CoefficientCase& c, std::ostream* os)
{
    *os << c.sampleRate << " Hz";
}

class TransientCoefficients : public testing::TestWithParam<CoefficientCase> {};

// Sample by sample through an onset, the transient it holds and its release
// in the silence after, the marks and both envelopes are the bits the
// smoother pairs { g, 1 - g } of these decays give.
TEST_P (TransientCoefficients, ArePairsOfDecayAndItsComplement)
{
    const auto& c = GetParam();
    auto signal = silenceThenTone (2000, 4410);
    signal.insert (signal.end(), 8000, 0.0);
    TransientMarker marker;
    marker.prepare (c.sampleRate, static_cast<int> (signal.size()));
    ReferenceDetector reference (c.sampleRate, c.smoothers);

    for (int k = 0; k < static_cast<int> (signal.size()); ++k)
    {
        marker.append (signal.data() + k, k, 1);
        marker.mark (k + 1, 0);
        double expected = signal[static_cast<size_t> (k)];
        reference.mark (&expected, 1);

        ASSERT_EQ (marker.marks()[k], expected) << "at " << k;
        ASSERT_TRUE (sameBits (marker.state(), reference.state())) << "at " << k;
    }
    EXPECT_EQ (reference.onsets, 1);
    EXPECT_EQ (reference.releases, 1);
}

INSTANTIATE_TEST_SUITE_P (Rates, TransientCoefficients,
                          testing::Values (CoefficientCase { 44100.0, smoothersAt44100 },
                                           CoefficientCase { 48000.0, smoothersAt48000 }));

// Marks a signal the way the voice does when each hop consumes what arrived
// since the one before: a hop's worth of new input at a time.
std::vector<double> marksOf (const std::vector<double>& signal)
{
    TransientMarker marker;
    marker.prepare (44100.0, capacity);
    std::vector<double> marks;
    const size_t hop = 264;
    int64_t shifted = 0;
    for (size_t start = 0; start < signal.size(); start += hop)
    {
        const int count = static_cast<int> (std::min (hop, signal.size() - start));
        marker.append (signal.data() + start, 0, count);
        marker.mark (count, shifted);
        marks.insert (marks.end(), marker.marks(), marker.marks() + count);
        marker.consume (count, count);
        shifted += count;
    }
    return marks;
}

std::vector<size_t> markPositions (const double* marks, size_t count)
{
    std::vector<size_t> positions;
    for (size_t n = 0; n < count; ++n)
    {
        if (marks[n] == 1.0)
            positions.push_back (n);
        else
            EXPECT_EQ (marks[n], 0.0) << n;
    }
    return positions;
}

std::vector<size_t> markPositions (const std::vector<double>& marks)
{
    return markPositions (marks.data(), marks.size());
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
    const auto positions = markPositions (marksOf (silenceThenTone (onset, 2 * 44100)));

    ASSERT_EQ (positions.size(), 1u);
    EXPECT_GE (positions[0], onset);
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
    std::vector<double> legato (10000, 0.0);
    legato.insert (legato.end(), tone.begin(), tone.end());
    const auto louder = sine (441.0, 44100.0, 22050, 0.6);
    legato.insert (legato.end(), louder.begin(), louder.end());

    EXPECT_EQ (markPositions (marksOf (signal)).size(), 2u);
    EXPECT_EQ (markPositions (marksOf (legato)).size(), 1u);
}

// In long silence the detector settles into a two-state cycle and silent
// input then skips the filter; the marks and the state must be what the
// filter gives, to the bit, into the next onset.
TEST (TransientMarks, SettledSilenceGivesWhatTheFilterGives)
{
    auto signal = std::vector<double> (static_cast<size_t> (25 * 44100), 0.0);
    const auto tone = sine (441.0, 44100.0, 4410, 0.3);
    signal.insert (signal.end(), tone.begin(), tone.end());

    TransientMarker marker;
    marker.prepare (44100.0, capacity);
    ReferenceDetector filtering (44100.0, smoothersAt44100);
    bool skipped = false;
    int64_t shifted = 0;
    for (size_t start = 0; start < signal.size(); start += 263)
    {
        const int count = static_cast<int> (std::min<size_t> (263, signal.size() - start));
        skipped = skipped || marker.knowsSilentCycle();
        marker.append (signal.data() + start, 0, count);
        marker.mark (count, shifted);
        std::vector<double> expected (signal.begin() + static_cast<long> (start), signal.begin() + static_cast<long> (start) + count);
        filtering.mark (expected.data(), count);

        ASSERT_TRUE (std::equal (expected.begin(), expected.end(), marker.marks())) << "at " << start;
        ASSERT_TRUE (sameBits (marker.state(), filtering.state())) << "at " << start;
        marker.consume (count, count);
        shifted += count;
    }
    EXPECT_TRUE (skipped);
    EXPECT_EQ (filtering.onsets, 1);
}

// The hops of the voice at 44100 Hz shifting by a fixed interval.
HopPlan planFor (int semitones)
{
    HopPlan plan;
    plan.configure (voiceLengthsAt (44100.0), lowestRatio());
    plan.setRatio (fixedSettings (semitones).rule.ratioFor (0));
    return plan;
}

// Where such a hop's splice may fall, with nothing shifted out of its input yet.
SpliceWindow windowFor (int semitones)
{
    const VoiceLengths lengths = voiceLengthsAt (44100.0);
    const HopPlan plan = planFor (semitones);
    return { plan.ratio(), plan.outputHop(), lengths.crossfade, lengths.maxLag, 0 };
}

// An impulse after silence marks the very sample it arrives on, and nothing
// after it.
void markImpulseAt (TransientMarker& marker, int index)
{
    std::vector<double> input (static_cast<size_t> (capacity), 0.0);
    input[static_cast<size_t> (index)] = 1.0;
    marker.append (input.data(), 0, capacity);
    marker.mark (capacity, 0);
    EXPECT_EQ (markPositions (marker.marks(), capacity), std::vector<size_t> { static_cast<size_t> (index) });
}

// A mark at scan index i lies at marks()[outputHop - crossfade + i].
struct SpliceRuleCase
{
    int semitones;
    int scanIndex; // where the mark sits; -1 for none
    double mark;   // 1.0, or -1.0 for one a splice already used
    int expectedOffset; // -1 for no offset
    double markAfter;
};

void PrintTo (const SpliceRuleCase& c, std::ostream* os)
{
    *os << c.semitones << " semitones, mark " << c.mark << " at scan index " << c.scanIndex;
}

class TransientSpliceRule : public testing::TestWithParam<SpliceRuleCase> {};

TEST_P (TransientSpliceRule, PlacesTheSpliceAtTheOnset)
{
    const auto& c = GetParam();
    const SpliceWindow window = windowFor (c.semitones);
    TransientMarker marker;
    marker.prepare (44100.0, capacity);
    const int index = window.outputHop - window.crossfade + c.scanIndex;
    if (c.scanIndex >= 0)
    {
        markImpulseAt (marker, index);
        if (c.mark == -1.0)
        {
            // A splice at ratio 1 runs into the onset and uses it up.
            SpliceWindow atUnity = window;
            atUnity.ratio = 1.0;
            ASSERT_EQ (marker.spliceOffset (atUnity).value_or (-1), c.scanIndex);
        }
        ASSERT_EQ (marker.marks()[index], c.mark);
    }
    else
    {
        const std::vector<double> silence (static_cast<size_t> (capacity), 0.0);
        marker.append (silence.data(), 0, capacity);
        marker.mark (capacity, 0);
    }

    const auto offset = marker.spliceOffset (window);

    EXPECT_EQ (offset.value_or (-1), c.expectedOffset);
    if (c.scanIndex >= 0)
    {
        EXPECT_EQ (marker.marks()[index], c.markAfter);
    }
}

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

TEST (TransientSpliceRule, TheWindowsAreTheVoicesAt44100)
{
    EXPECT_EQ (windowFor (-12).maxLag, maxLag44100);
    EXPECT_LT (windowFor (-12).ratio, 1.0);
    EXPECT_EQ (windowFor (0).ratio, 1.0);
    EXPECT_GT (windowFor (12).ratio, 1.0);
}

TEST (TransientMode, OffItMarksNothing)
{
    TransientMarker marker;
    marker.prepare (44100.0, capacity);
    const std::vector<double> none (static_cast<size_t> (capacity), 0.0);
    marker.setMode (false, none.data(), 0);
    EXPECT_FALSE (marker.on());
    const SpliceWindow window = windowFor (-12);
    std::vector<double> input (static_cast<size_t> (capacity), 0.0);
    input[static_cast<size_t> (window.outputHop - window.crossfade + 300)] = 1.0;

    marker.append (input.data(), 0, capacity);
    marker.mark (capacity, 0);

    EXPECT_TRUE (markPositions (marker.marks(), capacity).empty());
    EXPECT_FALSE (marker.spliceOffset (window).has_value());
}

// Whole-sample hops read their segment from position 0, the input sample
// before the splice point, so a hop's first output sample shows where the
// splice before it landed. Below ratio 1 an onset the transient fix chose
// lands it a crossfade before the onset, and the next hop opens on the onset
// itself; without the fix the waveform search chooses, and in the silence
// before an onset matches silence.
TEST (TransientSplices, TheVoiceOpensASegmentOnTheOnsetOnlyWhenTransientModeIsOn)
{
    const auto input = silenceThenTone (11025, 11025);
    const auto onsets = markPositions (marksOf (input));
    ASSERT_EQ (onsets.size(), 1u);
    const double onset = static_cast<double> (onsets[0]);

    for (const bool transientMode : { true, false })
    {
        SCOPED_TRACE (transientMode ? "transient mode on" : "transient mode off");
        PitchVoice voice;
        prepareFixed (voice, 44100.0, -12, transientMode);
        std::vector<double> output (32);
        // After each call the queued output ends where the next hop's begins.
        std::set<int64_t> hopStarts;
        int64_t returned = 0;
        for (size_t start = 0; start < input.size(); start += 32)
        {
            const int count = static_cast<int> (std::min<size_t> (32, input.size() - start));
            voice.process (input.data() + start, output.data(), count);
            returned += count;
            hopStarts.insert (returned + voice.queuedOutputSpan());
        }

        std::vector<double> opened;
        for (const int64_t start : hopStarts)
            if (const auto source = voice.sources().sourceOf (start))
                opened.push_back (source->input);
        ASSERT_GT (opened.size(), 30u);
        // The source map counts in the band limit's own delay.
        SegmentReader reader;
        reader.prepare (44100.0, voiceLengthsAt (44100.0));
        reader.restart (voice.ratio());
        const double before = onset - 1.0 - reader.delay();
        EXPECT_EQ (std::count_if (opened.begin(), opened.end(), [&] (double p) { return std::fabs (p - before) < 1e-9; }),
                   transientMode ? 1 : 0);
    }
}

// Runs a marker as the voice runs its transient marker at 44100 Hz an
// octave down: chunks arrive at the end of the buffered input and are marked
// at once; a hop consumes its length once the threshold is buffered.
struct MarkerStream
{
    static constexpr int chunk = 100;

    MarkerStream() { marker.prepare (44100.0, capacity); }

    // Gives the next chunk of the signal and runs the hop it completes, if any.
    bool give (const std::vector<double>& signal)
    {
        marker.append (signal.data() + received, fill, chunk);
        fill += chunk;
        received += chunk;
        marker.mark (fill, shifted);
        if (fill < threshold)
            return false;
        marker.consume (fill, hopLength);
        fill -= hopLength;
        shifted += hopLength;
        return true;
    }

    const HopPlan plan = planFor (-12);
    const int threshold = plan.hopThreshold();
    const int hopLength = plan.outputHop();
    TransientMarker marker;
    int fill = 0;
    int64_t shifted = 0;
    int64_t received = 0;
};

struct ReplacementCase
{
    const char* name;
    // Where each channel's tone begins, from where the input since the last
    // hop begins; none if absent.
    std::optional<int> ownOnset;
    std::optional<int> otherOnset;
    size_t marksAfter;
};

void PrintTo (const ReplacementCase& c, std::ostream* os)
{
    *os << c.name;
}

class TransientReplacement : public testing::TestWithParam<ReplacementCase> {};

// Another channel's history replaces the input: what the hops have taken
// into account keeps its marks, and the input since is marked from the
// state the detector had where it began, as if that channel's input had
// arrived there.
TEST_P (TransientReplacement, MarksTheNewInputFromWhereTheHopsLeftOff)
{
    const auto& c = GetParam();
    // Where the input since the last hop begins, and the chunks after it.
    MarkerStream schedule;
    const std::vector<double> silence (static_cast<size_t> (10000), 0.0);
    while (! schedule.give (silence) || schedule.received < 2000)
        continue;
    const int64_t since = schedule.received;
    const size_t length = static_cast<size_t> (since + 4 * MarkerStream::chunk);
    const auto channel = [&] (std::optional<int> onset) {
        return onset ? silenceThenTone (static_cast<size_t> (since + *onset), static_cast<int> (length - static_cast<size_t> (since + *onset)))
                     : std::vector<double> (length, 0.0);
    };
    const auto own = channel (c.ownOnset);
    const auto other = channel (c.otherOnset);

    MarkerStream replaced, arrived;
    while (replaced.received < since)
    {
        replaced.give (own);
        arrived.give (own);
    }
    while (replaced.received < static_cast<int64_t> (length))
    {
        ASSERT_FALSE (replaced.give (own));
        ASSERT_FALSE (arrived.give (other));
    }
    replaced.marker.replaceHistory (other.data() + length, replaced.fill, replaced.shifted);

    const double* marks = replaced.marker.marks();
    EXPECT_EQ (markPositions (marks, static_cast<size_t> (replaced.fill)).size(), c.marksAfter);
    EXPECT_TRUE (std::equal (marks, marks + replaced.fill, arrived.marker.marks()));
    EXPECT_TRUE (sameBits (replaced.marker.state(), arrived.marker.state()));
    SpliceWindow window = windowFor (-12);
    window.shiftedSamples = replaced.shifted;
    const auto offset = replaced.marker.spliceOffset (window);
    EXPECT_EQ (offset, arrived.marker.spliceOffset (window));
    EXPECT_EQ (offset.has_value(), c.marksAfter > 0);
}

std::string replacementName (const testing::TestParamInfo<ReplacementCase>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P (Cases, TransientReplacement,
                          testing::Values (ReplacementCase { "AnOnsetArrivesWithTheOtherInput", std::nullopt, 150, 1 },
                                           ReplacementCase { "AnOnsetGoesWithTheReplacedInput", 150, std::nullopt, 0 },
                                           ReplacementCase { "AMarkTheHopsTookIntoAccountStays", -300, std::nullopt, 1 }),
                          replacementName);

class TransientModeSwitch : public testing::TestWithParam<bool> {};

// Switching on scans the input the voice buffered while off as a marker on
// all along marks it; switching on while on leaves the marks and the state
// as they are, rather than scanning the onset again from past it.
TEST_P (TransientModeSwitch, ScansTheBufferedInputOnce)
{
    const bool startsOn = GetParam();
    const auto buffered = silenceThenTone (500, 700);
    const int fill = static_cast<int> (buffered.size());
    TransientMarker onAllAlong;
    onAllAlong.prepare (44100.0, capacity);
    onAllAlong.append (buffered.data(), 0, fill);
    onAllAlong.mark (fill, 0);
    ASSERT_EQ (markPositions (onAllAlong.marks(), static_cast<size_t> (fill)).size(), 1u);

    TransientMarker marker;
    marker.prepare (44100.0, capacity);
    marker.setMode (startsOn, buffered.data(), 0);
    marker.append (buffered.data(), 0, fill);
    marker.mark (fill, 0);
    if (! startsOn)
    {
        EXPECT_TRUE (markPositions (marker.marks(), static_cast<size_t> (fill)).empty());
    }

    marker.setMode (true, buffered.data(), fill);
    marker.mark (fill, 0);

    EXPECT_TRUE (marker.on());
    EXPECT_TRUE (std::equal (marker.marks(), marker.marks() + fill, onAllAlong.marks()));
    EXPECT_TRUE (sameBits (marker.state(), onAllAlong.state()));
}

INSTANTIATE_TEST_SUITE_P (StartingModes, TransientModeSwitch, testing::Bool(),
                          [] (const testing::TestParamInfo<bool>& info) { return std::string (info.param ? "On" : "Off"); });
} // namespace
