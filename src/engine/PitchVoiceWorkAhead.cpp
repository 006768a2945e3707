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

    const int hop = plan.outputHop();
    const int interval = lengths.detectionInterval;
    const AnalysisView history = analysisView();
    const SpliceInput in = spliceInput();

    const int firstHops = hopsBeforeDetection (detectionCounter, interval, hop);
    const int counterAfter = detectionCounter + (firstHops + 1) * hop - interval;
    const int secondHops = firstHops + 1 + hopsBeforeDetection (counterAfter, interval, hop);
    DetectionRun* first = detection.ahead (history, firstHops * hop, nullptr);
    DetectionRun* second = first == nullptr ? nullptr : detection.ahead (history, secondHops * hop, first);
    SpliceSearchRun* splice = splices.ahead (in);

    const int64_t spliceLeft = SpliceSearch::workLeft (in, splice);
    const int untilNextHop = plan.hopThreshold() - streams.inputFill();

    // Each hop before a deadline brings a whole search and its own work.
    const int64_t ownWork = hopWorkPerSegmentSample * lengths.segment;
    const int64_t wholeSearch = int64_t { SpliceSearch::candidates (in) - 1 } * lengths.crossfade;
    const auto dueBy = [&] (int hops, int64_t detections) {
        const int64_t work = spliceLeft + hops * (wholeSearch + ownWork) + detections;
        return ceilingShare (work, callsBefore (untilNextHop, hops, hop, chunk));
    };
    const int64_t firstWork = detection.workLeft (first);
    const int64_t budget = std::max ({ dueBy (0, 0), dueBy (firstHops, firstWork),
                                       dueBy (secondHops, firstWork + detection.workLeft (second)) });

    int64_t left = budget - hopsRun * ownWork - workAtHops;
    if (splice != nullptr && left > 0)
        left -= splices.advance (*splice, in, left);
    for (DetectionRun* run : { first, second })
    {
        if (run == nullptr || left <= 0)
            return;
        const int from = run->nextLag;
        detection.advance (*run, history, from + static_cast<int> (ceilingShare (left, lengths.integration)));
        left -= int64_t { run->nextLag - from } * lengths.integration;
        if (! run->finished())
            return;
    }
}
