#pragma once

#include <cstdint>

// A pitch detection over one window of the analysis buffer, carried from
// call to call: how far through the lags it got and the state of its
// threshold and minimum search. The window is named by the stream epoch and
// the count of samples shifted out before it, so that a run is finished only
// on the samples it started on.
struct DetectionRun
{
    // Which of the voice's spare normalised-difference buffers it fills.
    int slot = 0;
    int64_t epoch = -1;
    int64_t windowStart = -1;
    int nextLag = 1;
    int endLag = 0;
    double running = 0.0;
    double minimum = 1000000.0;
    int best = 0;
    int accepted = 0;
    bool silent = false;

    bool finished() const { return silent || accepted > 0 || nextLag >= endLag; }
    bool covers (int64_t streamEpoch, int64_t start) const { return epoch == streamEpoch && windowStart == start; }
};

// The splice search of the next hop, carried from call to call; it holds
// for the hop length and previous splice point it began with.
struct SpliceSearchRun
{
    int64_t epoch = -1;
    int64_t inputStart = -1;
    int32_t outputHop = 0;
    int32_t previousOffset = 0;
    int nextCandidate = 1;
    double minimum = 1000000.0;
    int32_t best = 0;

    bool covers (int64_t streamEpoch, int64_t start, int32_t hop, int32_t previous) const
    {
        return epoch == streamEpoch && inputStart == start && outputHop == hop && previousOffset == previous;
    }
};
