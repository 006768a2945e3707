#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Where a voice's output came from: for each hop, the output samples it
// made and the stretch of input it read them from.
//
// Output sample n is the n-th sample the voice returned, and input sample i
// the i-th it was given, both counted from 0 since the voice was prepared or
// reset (input before the first is the silence it pretends at alignment).
// A hop's output sample j reads its segment at position readPhase + j * step:
// input position readStart + p, and from the crossfade on (p >=
// crossfadeStart) also target + p - crossfadeStart, the run the crossfade
// moves into, with a weight growing from 0 to 1 over the crossfade.
//
// Not thread-safe: written by the voice as it runs its hops, read on the
// same thread. Holds the latest hops in a ring sized by prepare(); nothing
// else allocates.
class SourceMap
{
public:
    struct Hop
    {
        int64_t outputStart = 0;
        int count = 0;
        // Input position of the segment's position 0, between samples.
        double readStart = 0.0;
        double readPhase = 0.0;
        double step = 1.0;
        // Where in the segment the crossfade starts, and the input position
        // it fades into there.
        int crossfadeStart = 0;
        int crossfade = 0;
        double target = 0.0;
        // The ratio the voice aimed at; step differs from it by the whole-
        // sample rounding of the hop.
        double ratio = 1.0;
        // Whether the last pitch detection before the hop found a period,
        // and what it heard, Hz (0 for nothing).
        bool voiced = false;
        double detectedHz = 0.0;
        // How many input samples the voice had been given when the hop
        // became due: the same however the calls cut the input.
        int64_t dueAt = 0;
    };

    // What the voice was tuned to once it had been given a number of input
    // samples, as after calls one sample long.
    struct Tuning
    {
        double ratio;
        double detectedHz;
        bool voiced;
    };

    // Where an output sample came from. Inside a crossfade it blends two
    // stretches of input: the old segment's continuation, weighing
    // 1 - crossfadeWeight, and the run the crossfade moves into.
    struct Source
    {
        // Input positions, between samples.
        double input;
        double crossfadeInput;
        // 0 outside the crossfade.
        double crossfadeWeight;
        double ratio;
        bool voiced;

        double dominantInput() const { return crossfadeWeight >= 0.5 ? crossfadeInput : input; }
    };

    // Allocates room for the latest `hops` hops.
    void prepare (int hops);
    void clear() { count = 0; }
    void add (const Hop& hop);
    // Empty when the sample is silence before the first hop, or older than
    // the hops held, or made by a hop that fell due after `dueBy` input
    // samples: what is known of queued output however calls cut the input.
    std::optional<Source> sourceOf (int64_t outputSample, int64_t dueBy = INT64_MAX) const;
    // From the latest hop due by then; empty before the first hop, or
    // when the hops held are all due later.
    std::optional<Tuning> tuningAt (int64_t inputCount) const;

private:
    std::vector<Hop> hops;
    int next = 0;
    int count = 0;
    int capacity = 0;
};
