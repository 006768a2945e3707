#include "VoiceTestSignals.h"
#include "engine/SegmentReader.h"
#include "engine/SpliceSearch.h"
#include "engine/VoiceLengths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace voicetest;

namespace
{
// A voice's input buffer at 44100 Hz, as large as the voice's, and the shape
// of the hop searched over it: at an octave down (a hop of 528) the
// continuation itself lies out of the candidates' reach.
struct SpliceBuffer
{
    VoiceLengths lengths = voiceLengthsAt (44100.0);
    std::vector<double> samples = std::vector<double> (static_cast<size_t> (4 * lengths.segment + 2 * lengths.maxLag), 0.0);
    int outputHop = 528;
    bool fractional = false;
    int64_t epoch = 0;

    int size() const { return static_cast<int> (samples.size()); }

    SpliceInput input (int fill) const
    {
        return { samples.data(), fill, 0, epoch, lengths.lead, lengths.crossfade, lengths.maxLag, outputHop, fractional };
    }
    SpliceInput input() const { return input (size()); }

    size_t continuationStart (int previous) const { return static_cast<size_t> (previous + lengths.lead); }
    // Candidate j's run: the crossfade-long run that ends just before it.
    size_t candidateRun (int candidate) const { return static_cast<size_t> (outputHop - lengths.crossfade + candidate); }

    // Copies the continuation of a segment starting at `previous` to the run
    // of the candidate.
    void plant (int previous, int candidate)
    {
        const auto from = samples.begin() + static_cast<long> (continuationStart (previous));
        std::copy (from, from + lengths.crossfade, samples.begin() + static_cast<long> (candidateRun (candidate)));
    }

    void fillWithNoise (double amplitude, uint32_t seed)
    {
        const auto noise = whiteNoise (size(), seed);
        std::transform (noise.begin(), noise.end(), samples.begin(), [&] (double s) { return amplitude * s; });
    }
};

// The continuation of a segment starting at 3 is planted as the run that
// ends before each listed candidate.
struct SearchCase
{
    std::vector<int> plantedCandidates;
    double amplitude;
    int expected;
};

// The splice point the planted continuation follows.
constexpr int plantedAfter = 3;

SpliceBuffer planted (const SearchCase& c)
{
    SpliceBuffer buffer;
    buffer.fillWithNoise (c.amplitude, 3);
    for (const int candidate : c.plantedCandidates)
        buffer.plant (plantedAfter, candidate);
    return buffer;
}

class SpliceCandidates : public testing::TestWithParam<SearchCase> {};

TEST_P (SpliceCandidates, PicksTheFirstBestMatch)
{
    const auto& c = GetParam();
    const SpliceBuffer buffer = planted (c);

    EXPECT_EQ (SpliceSearch().find (buffer.input(), plantedAfter), c.expected);
}

// A search begun ahead, in calls while the input arrives, and finished at
// the hop chooses as the whole search over the full buffer does, and counts
// every candidate's work once.
TEST_P (SpliceCandidates, BegunAheadFindsTheSame)
{
    const SpliceBuffer buffer = planted (GetParam());
    const int32_t whole = SpliceSearch().find (buffer.input(), plantedAfter);

    SpliceSearch search;
    search.land (buffer.input(), plantedAfter, true);
    ASSERT_EQ (search.offset(), plantedAfter);
    int64_t work = 0;
    for (int fill = buffer.outputHop + 1; fill < buffer.size(); fill += 64)
    {
        const SpliceInput in = buffer.input (fill);
        SpliceSearchRun* run = search.ahead (in);
        ASSERT_NE (run, nullptr) << fill;
        work += search.advance (*run, in, 3 * buffer.lengths.crossfade);
        // Never beyond the candidates whose runs are buffered.
        ASSERT_LE (run->nextCandidate, fill - buffer.outputHop + 1) << fill;
    }

    const SpliceInput in = buffer.input();
    EXPECT_EQ (search.findForHop (in, work), whole);
    EXPECT_EQ (work, int64_t { SpliceSearch::candidates (in) - 1 } * in.crossfade);
}

INSTANTIATE_TEST_SUITE_P (Cases, SpliceCandidates,
                          testing::Values (SearchCase { { 400 }, 1.0, 400 },
                                           SearchCase { { 836 }, 1.0, 836 },
                                           SearchCase { { 700, 90 }, 1.0, 90 },
                                           // every sum at or above the initial minimum
                                           SearchCase { {}, 1.0e4, 0 }));
} // namespace

namespace
{
// A search begun ahead holds only for the stretch of input, the hop length
// and the splice point it began with; for any other the hop searches afresh.
struct StaleCase
{
    const char* name;
    void (*change) (SpliceBuffer& buffer, SpliceSearch& search);
};

class SpliceAhead : public testing::TestWithParam<StaleCase> {};

TEST_P (SpliceAhead, BegunForOtherInputIsSearchedAgain)
{
    SpliceBuffer buffer;
    buffer.fillWithNoise (1.0, 3);
    buffer.plant (3, 400);
    SpliceSearch search;
    search.land (buffer.input(), 3, true);
    SpliceSearchRun* run = search.ahead (buffer.input());
    ASSERT_NE (run, nullptr);
    search.advance (*run, buffer.input(), SpliceSearch::workLeft (buffer.input(), run));
    ASSERT_EQ (run->best, 400);

    GetParam().change (buffer, search);

    const SpliceInput in = buffer.input();
    int64_t work = 0;
    EXPECT_EQ (search.findForHop (in, work), search.find (in, search.offset()));
    EXPECT_EQ (work, int64_t { SpliceSearch::candidates (in) - 1 } * in.crossfade);
}

INSTANTIATE_TEST_SUITE_P (Changes, SpliceAhead,
                          testing::Values (
                              StaleCase { "input replaced",
                                          [] (SpliceBuffer& b, SpliceSearch&) {
                                              ++b.epoch;
                                              b.fillWithNoise (1.0, 4);
                                              b.plant (3, 250);
                                          } },
                              StaleCase { "longer hop", [] (SpliceBuffer& b, SpliceSearch&) { b.outputHop += 2; } },
                              StaleCase { "other splice point",
                                          [] (SpliceBuffer& b, SpliceSearch& s) {
                                              b.plant (5, 600);
                                              s.land (b.input(), 5, true);
                                          } }),
                          [] (const testing::TestParamInfo<StaleCase>& param) {
                              std::string name = param.param.name;
                              std::replace (name.begin(), name.end(), ' ', '_');
                              return name;
                          });

// No sum is below 0 and ties keep the first candidate: where the
// continuation and the first candidate's run are silent the search lands one
// sample on whatever the other candidates hold, and a search begun ahead
// has nothing left to do.
TEST (SpliceSilence, LandsOneSampleOn)
{
    for (const bool noiseAround : { false, true })
    {
        SCOPED_TRACE (noiseAround ? "noise around the silence" : "all silence");
        SpliceBuffer buffer;
        if (noiseAround)
        {
            buffer.fillWithNoise (1.0, 5);
            std::fill_n (buffer.samples.begin() + static_cast<long> (buffer.continuationStart (0)), buffer.lengths.crossfade, 0.0);
            std::fill_n (buffer.samples.begin() + static_cast<long> (buffer.candidateRun (1)), buffer.lengths.crossfade, 0.0);
        }
        const SpliceInput in = buffer.input();
        SpliceSearch search;
        EXPECT_EQ (search.find (in, 0), 1);

        SpliceSearchRun* run = search.ahead (in);
        ASSERT_NE (run, nullptr);
        EXPECT_EQ (SpliceSearch::workLeft (in, run), 0);
        int64_t work = 0;
        EXPECT_EQ (search.findForHop (in, work), 1);
        EXPECT_EQ (work, 0);
    }
}

// At unison the continuation is itself the run of the candidate at the
// previous splice point: an exact match, so the splice point stays put.
TEST (SpliceAtUnison, TheContinuationMatchesItself)
{
    SpliceBuffer buffer;
    buffer.outputHop = buffer.lengths.segment;
    buffer.fillWithNoise (1.0, 6);
    for (const int previous : { 1, 3, 400, 836 })
        EXPECT_EQ (SpliceSearch().find (buffer.input(), previous), previous) << previous;
}
} // namespace

namespace
{
// A few low partials: near its best match a run's squared differences
// follow a parabola closely.
double smooth (double t)
{
    const double w = 2.0 * pi / 44100.0;
    return 0.4 * std::sin (w * 300.0 * t) + 0.3 * std::sin (w * 770.0 * t + 1.0) + 0.2 * std::sin (w * 1230.0 * t + 2.0);
}

// Noise, with the smooth continuation of a segment at `previous` planted at
// the candidate `shift` samples late: read `shift` past the candidate, the
// run is the continuation.
SpliceBuffer shiftedMatch (int previous, int candidate, double shift, bool fractional)
{
    SpliceBuffer buffer;
    buffer.fractional = fractional;
    buffer.fillWithNoise (1.0, 8);
    const size_t continuation = buffer.continuationStart (previous);
    for (int k = 0; k < buffer.lengths.crossfade; ++k)
        buffer.samples[continuation + static_cast<size_t> (k)] = smooth (static_cast<double> (continuation) + k);
    // Two samples either side, for the cubic and the neighbours' differences.
    const auto run = static_cast<int> (buffer.candidateRun (candidate));
    for (int m = -2; m < buffer.lengths.crossfade + 2; ++m)
        buffer.samples[static_cast<size_t> (run + m)] = smooth (static_cast<double> (continuation) + m - shift);
    return buffer;
}

struct LandingCase
{
    const char* name;
    bool fractional;
    double shift;
    bool byTransient;
    double expectedLanding;
    double tolerance;
};

class SpliceLanding : public testing::TestWithParam<LandingCase> {};

TEST_P (SpliceLanding, LandsWhereTheWaveformMatchesBest)
{
    const auto& c = GetParam();
    SCOPED_TRACE (c.name);
    const SpliceBuffer buffer = shiftedMatch (0, 400, c.shift, c.fractional);
    const SpliceInput in = buffer.input();
    SpliceSearch search;
    const int32_t best = search.find (in, 0);
    ASSERT_EQ (best, 400);

    search.land (in, best, c.byTransient);

    EXPECT_GE (search.fraction(), 0.0);
    EXPECT_LT (search.fraction(), 1.0);
    EXPECT_NEAR (search.offset() + search.fraction(), c.expectedLanding, c.tolerance);
    if (c.tolerance == 0.0)
    {
        EXPECT_EQ (search.fraction(), 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, SpliceLanding,
                          testing::Values (LandingCase { "whole-sample hops", false, 0.3, false, 400.0, 0.0 },
                                           LandingCase { "between samples, later", true, 0.3, false, 400.3, 0.01 },
                                           LandingCase { "between samples, earlier", true, -0.3, false, 399.7, 0.01 },
                                           LandingCase { "on the sample", true, 0.0, false, 400.0, 0.01 },
                                           LandingCase { "at an onset", true, 0.3, true, 400.0, 0.0 }));

// Where the best candidate is the continuation itself there is no splice
// and no vertex: the splice point stays on its sample.
TEST (SpliceLanding, TheContinuationItselfMovesNothing)
{
    SpliceBuffer buffer;
    buffer.outputHop = buffer.lengths.segment;
    buffer.fractional = true;
    buffer.fillWithNoise (1.0, 9);
    const SpliceInput in = buffer.input();
    SpliceSearch search;
    search.land (in, 400, true);

    search.land (in, search.find (in, 400), false);

    EXPECT_EQ (search.offset(), 400);
    EXPECT_EQ (search.fraction(), 0.0);
}

// The search compares the continuation on its whole sample, so the fraction
// a landing left carries into the next, unless that would take the cubic's
// reads beyond the candidates; realigning drops it.
TEST (SpliceLanding, TheFractionCarriesWithinTheCubicsReach)
{
    struct Onset
    {
        int32_t offset;
        bool carries;
    };
    for (const Onset onset : { Onset { 300, true }, Onset { 835, true }, Onset { 836, false }, Onset { 0, false } })
    {
        SCOPED_TRACE (onset.offset);
        const SpliceBuffer buffer = shiftedMatch (0, 400, -0.3, true);
        const SpliceInput in = buffer.input();
        SpliceSearch search;
        search.land (in, search.find (in, 0), false);
        const double fraction = search.fraction();
        ASSERT_GT (fraction, 0.5);

        search.land (in, onset.offset, true);

        EXPECT_EQ (search.offset(), onset.offset);
        EXPECT_NEAR (search.fraction(), onset.carries ? fraction : 0.0, 1e-12);
        search.dropFraction();
        EXPECT_EQ (search.offset(), onset.offset);
        EXPECT_EQ (search.fraction(), 0.0);
    }
}
} // namespace

namespace
{
// The input sample that the last output sample queued so far reads, as a
// lag behind it: the newest hop's splice, where its crossfade has faded in.
// Segment samples by which the band limit for a ratio delays what it reads;
// the source map counts it in.
double bandLimitDelay (double rate, double ratio)
{
    SegmentReader reader;
    reader.prepare (rate, voiceLengthsAt (rate));
    reader.restart (ratio);
    return reader.delay();
}

double newestSpliceLag (const PitchVoice& voice, int64_t returned)
{
    const int64_t newest = returned + voice.queuedOutputSpan() - 1;
    const auto source = voice.sources().sourceOf (newest);
    return source ? static_cast<double> (newest) - source->dominantInput() : -1.0;
}

// With the pre-fill being silence, the first search finds an exact match at
// candidate 1; at ratio 1 the previous splice point always matches itself,
// so it never moves again. Spliced at candidate 1, each hop's output reads
// the input exactly the latency behind it, and the band limit delays that
// by its own delay.
TEST (VoiceSplicePoint, SettlesOnOneFromSilenceAtUnison)
{
    PitchVoice voice;
    prepareFixed (voice, 44100.0, 0, false);
    const auto input = whiteNoise (264 * 40);
    double output[264];
    const double expected = voice.latency() + bandLimitDelay (44100.0, 1.0);

    for (size_t hop = 0; hop < 40; ++hop)
    {
        voice.process (input.data() + 264 * hop, output, 264);
        ASSERT_NEAR (newestSpliceLag (voice, static_cast<int64_t> (264 * (hop + 1))), expected, 1e-9) << "hop " << hop;
    }
}
} // namespace
