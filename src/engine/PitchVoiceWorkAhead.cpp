#include "PitchVoice.h"

#include <algorithm>

namespace
{
// Hops after the next one before the detector runs, from a count that each
// hop raises by its length and a detection lowers by the interval.
int hopsBeforeDetection (int counter, int interval, int hop)
{
    const int due = std::max (0, interval - counter);
    return std::max (0, (due + hop - 1) / hop - 1);
}

// Calls, this one included, before the one that runs the hop hopsBefore
// hops after the next one.
int callsBefore (int untilNextHop, int hopsBefore, int hop, int chunk)
{
    const int untilDue = untilNextHop + hopsBefore * hop;
    return std::max (1, (untilDue + chunk - 1) / chunk);
}

// What a hop's own work (filtering, resampling, shifting) weighs, in squared
// differences per sample of its segment: measured with the widest vector
// unit, where the sums are cheapest. Only the shares depend on it.
constexpr int64_t hopWorkPerSegmentSample = 200;

int64_t ceilingShare (int64_t work, int calls)
{
    return (work + calls - 1) / calls;
}
} // namespace

// A hop with a full pitch detection costs many times an ordinary call, but
// what the detector and the splice search read is mostly buffered calls
// before the hop. The calls take that work in even shares, the least that
// still meets every deadline, in order of deadline: the splice search and
// the detections of the next two hops that run one, counting the searches
// and the own work of the hops between; a call that ran hops has done that
// much of its share already. Work is counted in squared differences. A hop
// finishes whatever is left, to the same bits.
void PitchVoice::workAhead (int chunk, int hopsRun)
{
    if (! running || pendingAlignment || chunk <= 0)
        return;

    const int firstHops = hopsBeforeDetection (detectionCounter, detectionInterval, outputHop);
    const int counterAfter = detectionCounter + (firstHops + 1) * outputHop - detectionInterval;
    const int secondHops = firstHops + 1 + hopsBeforeDetection (counterAfter, detectionInterval, outputHop);
    DetectionRun* first = detectionAhead (firstHops * outputHop, nullptr);
    DetectionRun* second = first == nullptr ? nullptr : detectionAhead (secondHops * outputHop, first);
    SpliceSearchRun* splice = spliceSearchAhead();

    const auto detectionLeft = [this] (const DetectionRun* run) -> int64_t {
        if (run == nullptr || run->finished())
            return 0;
        return int64_t { run->endLag - run->nextLag } * integrationLength;
    };
    const int64_t spliceLeft = int64_t { spliceCandidates() - (splice != nullptr ? splice->nextCandidate : 1) } * crossfadeLength;
    const int untilNextHop = hopThreshold - inputFill;

    // Each hop before a deadline brings a whole search and its own work.
    const int64_t ownWork = hopWorkPerSegmentSample * segmentLength;
    const int64_t wholeSearch = int64_t { spliceCandidates() - 1 } * crossfadeLength;
    const auto dueBy = [&] (int hops, int64_t detections) {
        const int64_t work = spliceLeft + hops * (wholeSearch + ownWork) + detections;
        return ceilingShare (work, callsBefore (untilNextHop, hops, outputHop, chunk));
    };
    const int64_t firstWork = detectionLeft (first);
    const int64_t budget = std::max ({ dueBy (0, 0), dueBy (firstHops, firstWork),
                                       dueBy (secondHops, firstWork + detectionLeft (second)) });

    int64_t left = budget - hopsRun * ownWork - workAtHops;
    if (splice != nullptr && left > 0)
        left -= continueSpliceSearchAhead (*splice, left);
    for (DetectionRun* run : { first, second })
    {
        if (run == nullptr || left <= 0)
            return;
        const int from = run->nextLag;
        continueDetection (*run, from + static_cast<int> (ceilingShare (left, integrationLength)));
        left -= int64_t { run->nextLag - from } * integrationLength;
        if (! run->finished())
            return;
    }
}

// The run over the window windowOffset samples into the analysis buffer,
// begun if need be in a slot other than `keep`'s; none while the window is
// not wholly buffered.
DetectionRun* PitchVoice::detectionAhead (int windowOffset, const DetectionRun* keep)
{
    if (windowOffset + integrationLength + maxPeriod - 1 > analysisFill)
        return nullptr;
    if (DetectionRun* run = detectionCovering (shiftedSamples + windowOffset))
        return run;
    DetectionRun& spare = spareDetection (keep);
    beginDetection (spare, windowOffset);
    return &spare;
}

// The next hop's search, once its continuation and first candidate are buffered.
SpliceSearchRun* PitchVoice::spliceSearchAhead()
{
    if (inputFill - outputHop + 1 < 2 || spliceOffset + leadLength + crossfadeLength > inputFill)
        return nullptr;
    if (! spliceAhead.covers (streamEpoch, shiftedSamples, outputHop, spliceOffset))
        beginSpliceSearch();
    return &spliceAhead;
}

// Candidate j compares input up to outputHop + j - 1, so the search goes
// only as far as the input buffered so far. Returns the work done.
int64_t PitchVoice::continueSpliceSearchAhead (SpliceSearchRun& run, int64_t work)
{
    const int buffered = std::min (spliceCandidates(), inputFill - outputHop + 1);
    const int from = run.nextCandidate;
    const int end = std::min (buffered, from + static_cast<int> (ceilingShare (work, crossfadeLength)));
    continueSpliceSearch (end);
    return int64_t { run.nextCandidate - from } * crossfadeLength;
}
