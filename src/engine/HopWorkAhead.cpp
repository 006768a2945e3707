#include "HopWorkAhead.h"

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

void workAhead (const WorkAheadSituation& now, const AnalysisView& history, const SpliceInput& in,
                PitchDetection& detection, SpliceSearch& splices)
{
    const int hop = now.outputHop;
    const int interval = now.detectionInterval;

    const int firstHops = hopsBeforeDetection (now.detectionCounter, interval, hop);
    const int counterAfter = now.detectionCounter + (firstHops + 1) * hop - interval;
    const int secondHops = firstHops + 1 + hopsBeforeDetection (counterAfter, interval, hop);
    DetectionRun* first = detection.ahead (history, firstHops * hop, nullptr);
    DetectionRun* second = first == nullptr ? nullptr : detection.ahead (history, secondHops * hop, first);
    SpliceSearchRun* splice = splices.ahead (in);

    const int64_t spliceLeft = SpliceSearch::workLeft (in, splice);

    // Each hop before a deadline brings a whole search and its own work.
    const int64_t ownWork = hopWorkPerSegmentSample * (in.lead + in.crossfade);
    const int64_t wholeSearch = int64_t { SpliceSearch::candidates (in) - 1 } * in.crossfade;
    const auto dueBy = [&] (int hops, int64_t detections) {
        const int64_t work = spliceLeft + hops * (wholeSearch + ownWork) + detections;
        return ceilingShare (work, callsBefore (now.untilNextHop, hops, hop, now.chunk));
    };
    const int64_t firstWork = detection.workLeft (first);
    const int64_t budget = std::max ({ dueBy (0, 0), dueBy (firstHops, firstWork),
                                       dueBy (secondHops, firstWork + detection.workLeft (second)) });

    int64_t left = budget - now.hopsRun * ownWork - now.workAtHops;
    if (splice != nullptr && left > 0)
        left -= splices.advance (*splice, in, left);
    for (DetectionRun* run : { first, second })
    {
        if (run == nullptr || left <= 0)
            return;
        const int from = run->nextLag;
        detection.advance (*run, history, from + static_cast<int> (ceilingShare (left, now.integrationLength)));
        left -= int64_t { run->nextLag - from } * now.integrationLength;
        if (! run->finished())
            return;
    }
}
