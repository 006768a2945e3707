#pragma once

#include "../filters/BandLimitLowPass.h"
#include "VoiceLengths.h"

#include <cstdint>
#include <vector>

// A point in the input buffer, on or between samples.
struct SplicePoint
{
    int32_t offset;
    double fraction;
};

// Cuts each hop's segment from the input, band-limits it and reads it out
// at the hop's step. Entry 0 of the segment carries the previous segment's
// last sample, so consecutive segments read as one spliced stream.
//
// Not thread-safe: owned by one voice, used on its thread. Nothing allocates
// but prepare().
class SegmentReader
{
public:
    // Allocates unless the lengths are as before; a segment of zeros.
    void prepare (double sampleRate, const VoiceLengths& lengths);
    void release();
    // The band-limit design for a ratio, its filter from rest: the sample
    // streams restart with it.
    void restart (double ratio);
    // For a voice already sounding: the next segment fades into the design
    // for the ratio.
    void fadeTo (double ratio);

    // The straight part from `from`, then a crossfade into the run that ends
    // just before `to` (outputHop samples on), so that the spliced stream has
    // neither gap nor repeat at the joint. Points between samples are read by
    // a cubic; on whole samples the samples are copied as they are.
    void cut (const double* input, SplicePoint from, SplicePoint to, int outputHop);
    // Band-limits the segment and writes outputHop samples read from
    // readPhase at readStep by linear interpolation.
    void resample (double* out, int outputHop, double readPhase, double readStep);

    // Shifting up leaves the resampled content ending at half the sample
    // rate; shifting down keeps a small margin below it.
    static double cutoffFor (double ratio, double sampleRate);
    double cutoffHz() const { return cutoff; }
    // Segment samples by which the band limit delays a click: where its
    // impulse response peaks, between samples.
    double delay() const { return delay_; }
    double nextCutoffHz() const { return nextCutoff; }
    const double* segment() const { return segment_.data(); }

private:
    void bandLimit();
    void fadeToNextBandLimit();
    void design (double cutoffHz);

    double sampleRate = 0.0;
    int lead = 0;
    int crossfade = 0;
    int segmentLength = 0;
    // Oldest sample at index 0.
    std::vector<double> segment_;
    // The segment through the outgoing design while a new one fades in.
    std::vector<double> fadingSegment;
    BandLimitLowPass filter;
    // The cutoff the filter is designed for, and the one the next hop fades to.
    double cutoff = 0.0;
    double nextCutoff = 0.0;
    double delay_ = 0.0;
};
