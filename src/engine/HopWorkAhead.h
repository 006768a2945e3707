#pragma once

#include "PitchDetection.h"
#include "SpliceSearch.h"

#include <cstdint>

// Where a voice stands after a call: what the work ahead is planned from.
struct WorkAheadSituation
{
    // The call's length, the hops it ran and the squared differences they summed.
    int chunk;
    int hopsRun;
    int64_t workAtHops;
    int detectionCounter;
    int detectionInterval;
    int outputHop;
    // Input samples still to arrive before the next hop runs.
    int untilNextHop;
    int integrationLength;
};

// A hop with a full pitch detection costs many times an ordinary call, but
// what the detector and the splice search read is mostly buffered calls
// before the hop. The calls take that work in even shares, the least that
// still meets every deadline, in order of deadline: the splice search and
// the detections of the next two hops that run one, counting the searches
// and the own work of the hops between; a call that ran hops has done that
// much of its share already. Work is counted in squared differences. A hop
// finishes whatever is left, to the same bits.
void workAhead (const WorkAheadSituation& now, const AnalysisView& history, const SpliceInput& in,
                PitchDetection& detection, SpliceSearch& splices);
