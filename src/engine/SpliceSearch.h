#pragma once

#include "SquaredDifferences.h"

#include <cstdint>

// What a hop's splice search reads: the voice's buffered input and the
// hop's shape.
struct SpliceInput
{
    const double* samples;
    int fill;
    // Samples shifted out before index 0, and the count raised whenever the
    // input is replaced or realigned.
    int64_t shiftedSamples;
    int64_t epoch;
    int lead;
    int crossfade;
    int maxLag;
    int outputHop;
    // With fractional hops the splice lands between samples too.
    bool fractional;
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

// Where each segment starts: the point after which the next segment's
// waveform matches the old one's continuation best. The search compares the
// continuation (the crossfade after the old segment's straight part) with
// the crossfade-long run that ends just before each candidate start; it may
// be begun in calls before the hop and finished there, to the same bits.
//
// Not thread-safe: owned by one voice, used on its thread. Never allocates.
class SpliceSearch
{
public:
    // The splice point back at the buffer's start, on a whole sample.
    void restart();
    void useSums (SquaredDifferenceSums sums) { differenceSums = sums; }

    // Index of the next segment's start in the input, and how far past it
    // between samples.
    int32_t offset() const { return offset_; }
    double fraction() const { return fraction_; }
    // On realigning the streams: whole samples from there on.
    void dropFraction() { fraction_ = 0.0; }

    // The best whole candidate for a continuation after previousOffset.
    int32_t find (const SpliceInput& in, int32_t previousOffset) const;
    // The same for this hop, finishing a search begun ahead for it; adds
    // the squared differences it summed to `work`.
    int32_t findForHop (const SpliceInput& in, int64_t& work);
    // Moves the splice point to `best`, found by the search or chosen by an
    // onset. With fractional hops the splice lands between whole samples
    // where the waveform matches best, so that splicing moves the phase by
    // no part of a sample; otherwise on the whole sample.
    void land (const SpliceInput& in, int32_t best, bool byTransient);

    // The next hop's search, once its continuation and first candidate are
    // buffered; none before.
    SpliceSearchRun* ahead (const SpliceInput& in);
    // Goes on with it as far as the input buffered and `work` allow; returns
    // the work done.
    int64_t advance (SpliceSearchRun& run, const SpliceInput& in, int64_t work);
    // The squared differences a search has left.
    static int64_t workLeft (const SpliceInput& in, const SpliceSearchRun* run);

    // Candidates run from the first up to candidates(), exclusive. A splice
    // landing between samples is read by a cubic, which needs a sample
    // either side of the run, and its vertex needs the neighbours'
    // differences: with fractional hops the outermost candidates are left out.
    static int firstCandidate (const SpliceInput& in) { return in.fractional ? 2 : 1; }
    static int candidates (const SpliceInput& in) { return in.fractional ? in.maxLag - 2 : in.maxLag; }

private:
    void begin (const SpliceInput& in);
    void continueTo (const SpliceInput& in, int endCandidate);
    double vertex (const SpliceInput& in, int32_t best) const;

    int32_t offset_ = 0;
    double fraction_ = 0.0;
    SpliceSearchRun aheadRun;
    SquaredDifferenceSums differenceSums = squaredDifferenceSumsFor (widestVectorUnit());
};
