#include "SpliceSearch.h"

#include <algorithm>

namespace
{
double squaredDifference (const double* a, const double* b, int length)
{
    double sum = 0.0;
    for (int k = 0; k < length; ++k)
        sum += (a[k] - b[k]) * (a[k] - b[k]);
    return sum;
}

// Ties keep the first candidate, so a search split into runs of candidates
// chooses as one over them all does.
void searchCandidates (SquaredDifferenceSums sums, const double* continuation, const double* candidates,
                       int length, int endCandidate, SpliceSearchRun& run)
{
    if (run.nextCandidate >= endCandidate)
        return;
    visitSquaredDifferenceSums (sums, continuation, candidates, length, run.nextCandidate, endCandidate,
                                [&] (int candidate, double sum) {
        if (sum < run.minimum)
        {
            run.minimum = sum;
            run.best = candidate;
        }
        return false;
    });
    run.nextCandidate = endCandidate;
}

const double* continuationOf (const SpliceInput& in, int32_t previousOffset)
{
    return in.samples + previousOffset + in.lead;
}

const double* candidatesOf (const SpliceInput& in)
{
    return in.samples + in.outputHop - in.crossfade;
}
} // namespace

void SpliceSearch::restart()
{
    offset_ = 0;
    fraction_ = 0.0;
}

int32_t SpliceSearch::find (const SpliceInput& in, int32_t previousOffset) const
{
    const double* continuation = continuationOf (in, previousOffset);
    const double* candidates = candidatesOf (in);

    // No sum is below 0 and ties keep the first candidate, so when the first
    // one compares silence with silence it wins whatever the others hold.
    if (in.maxLag > 1 && allZero (continuation, in.crossfade) && allZero (candidates + 1, in.crossfade))
        return 1;

    SpliceSearchRun run;
    run.nextCandidate = firstCandidate (in);
    searchCandidates (differenceSums, continuation, candidates, in.crossfade, SpliceSearch::candidates (in), run);
    return run.best;
}

// The candidates lie in input buffered before the hop, so a search begun
// ahead for this hop's length and splice point is finished, not repeated.
int32_t SpliceSearch::findForHop (const SpliceInput& in, int64_t& work)
{
    auto& run = aheadRun;
    if (! run.covers (in.epoch, in.shiftedSamples, in.outputHop, offset_))
    {
        work += int64_t { candidates (in) - 1 } * in.crossfade;
        return find (in, offset_);
    }
    work += int64_t { candidates (in) - run.nextCandidate } * in.crossfade;
    continueTo (in, candidates (in));
    run.inputStart = -1;
    return run.best;
}

// Where between whole candidates the continuation matches best: the vertex
// of the parabola through the best candidate's difference and its
// neighbours', within half a sample of it.
double SpliceSearch::vertex (const SpliceInput& in, int32_t best) const
{
    if (best < 2 || best > in.maxLag - 3)
        return 0.0;
    const double* continuation = continuationOf (in, offset_);
    const double* candidates = candidatesOf (in);
    const double before = squaredDifference (continuation, candidates + best - 1, in.crossfade);
    const double at = squaredDifference (continuation, candidates + best, in.crossfade);
    const double after = squaredDifference (continuation, candidates + best + 1, in.crossfade);
    const double curvature = before - 2.0 * at + after;
    if (! (curvature > 0.0))
        return 0.0;
    return std::clamp (0.5 * (before - after) / curvature, -0.5, 0.5);
}

// The search compares the continuation at the whole sample, so its
// fraction is added to where the search lands. Switched back to whole-sample
// hops, the splice lands on the whole sample found, inside the crossfade.
void SpliceSearch::land (const SpliceInput& in, int32_t best, bool byTransient)
{
    // Where the best candidate is the continuation itself there is no
    // splice, and no vertex either: the parabola's slight lean would move the
    // phase a little at every hop.
    const int segmentLength = in.lead + in.crossfade;
    const bool spliced = ! byTransient && best != offset_ + segmentLength - in.outputHop;
    double landing = best;
    if (in.fractional)
        landing += fraction_ + (spliced ? vertex (in, best) : 0.0);
    // The cubic reads a sample either side of the run it interpolates; a
    // landing chosen by a transient can lie too near either end for it.
    if (landing < 1.0 || landing >= in.maxLag - 1)
        landing = best;
    offset_ = static_cast<int32_t> (landing);
    fraction_ = landing - offset_;
}

SpliceSearchRun* SpliceSearch::ahead (const SpliceInput& in)
{
    if (in.fill - in.outputHop + 1 < 2 || offset_ + in.lead + in.crossfade > in.fill)
        return nullptr;
    if (! aheadRun.covers (in.epoch, in.shiftedSamples, in.outputHop, offset_))
        begin (in);
    return &aheadRun;
}

// Only once the first candidate is buffered, so that silence is recognised
// as the full search recognises it.
void SpliceSearch::begin (const SpliceInput& in)
{
    auto& run = aheadRun;
    run = SpliceSearchRun {};
    run.epoch = in.epoch;
    run.inputStart = in.shiftedSamples;
    run.outputHop = in.outputHop;
    run.previousOffset = offset_;
    run.nextCandidate = firstCandidate (in);

    if (in.maxLag > 1 && allZero (continuationOf (in, offset_), in.crossfade)
        && allZero (candidatesOf (in) + 1, in.crossfade))
    {
        run.best = 1;
        run.nextCandidate = candidates (in);
    }
}

void SpliceSearch::continueTo (const SpliceInput& in, int endCandidate)
{
    searchCandidates (differenceSums, continuationOf (in, offset_), candidatesOf (in), in.crossfade, endCandidate, aheadRun);
}

// Candidate j compares input up to outputHop + j - 1, so the search goes
// only as far as the input buffered so far.
int64_t SpliceSearch::advance (SpliceSearchRun& run, const SpliceInput& in, int64_t work)
{
    const int buffered = std::min (candidates (in), in.fill - in.outputHop + 1);
    const int from = run.nextCandidate;
    const int end = std::min (buffered, from + static_cast<int> ((work + in.crossfade - 1) / in.crossfade));
    continueTo (in, end);
    return int64_t { run.nextCandidate - from } * in.crossfade;
}

int64_t SpliceSearch::workLeft (const SpliceInput& in, const SpliceSearchRun* run)
{
    return int64_t { candidates (in) - (run != nullptr ? run->nextCandidate : 1) } * in.crossfade;
}
