#pragma once

#include "VoiceLengths.h"

#include <cstdint>

// How long each hop is and how it reads its segment, from the ratio.
//
// Whole-sample hops (the default) span int(segmentLength / ratio) output
// samples and read the segment at segmentLength / outputHop, a little above
// the ratio. Fractional hops read at the ratio itself from readPhase, where
// the previous hop's read left off, so the hops average segmentLength /
// ratio and intervals land in tune.
//
// Not thread-safe: owned by one voice, used on its thread.
class HopPlan
{
public:
    void configure (const VoiceLengths& lengths, double lowestRatio);
    // Holds the ratio to the range the voice can run, then plans the hop.
    void setRatio (double wanted);
    // Takes effect at once; off, the next hop reads from the segment's start again.
    void setFractional (bool on);
    // After a fractional hop: where the next one's reading starts.
    void advance();

    double ratio() const { return ratio_; }
    int32_t outputHop() const { return outputHop_; }
    // Input samples that must wait before a hop can run.
    int32_t hopThreshold() const { return hopThreshold_; }
    double readStep() const { return readStep_; }
    double readPhase() const { return readPhase_; }
    bool fractional() const { return fractional_; }

    // The highest ratio a voice runs at: a hop consumes outputHop samples and
    // the crossfade reads the crossfadeLength samples that end just before
    // outputHop + spliceOffset. With spliceOffset 0 (the search finding
    // nothing below its initial minimum, or an onset at the start of the run)
    // that read starts at outputHop - crossfadeLength, so outputHop must not
    // fall below crossfadeLength or the splice reads before the input buffer.
    // The ratio is therefore held at segmentLength / crossfadeLength: 2.4 at
    // 44100 and 48000 Hz, above the 2^(15/12) (about 2.378) that fixed
    // intervals, harmonies and "Keyboard-Modu Mode" reach with "Detune" at
    // any rate from about 18 kHz up, and below the nearly 5 that
    // "Keyboard-Force Mode" reaches when it folds a played key over a
    // detected note and the wheel adds two semitones. It also keeps every hop
    // at least one sample long at the lowest rates.
    static double highestRatio (int segmentLength, int crossfadeLength);

private:
    void plan();
    void planFractional();

    int segmentLength = 0;
    int crossfadeLength = 0;
    int maxLag = 0;
    double lowestRatio = 1.0;

    double ratio_ = 1.0;
    int32_t outputHop_ = 0;
    int32_t hopThreshold_ = 0;
    double readStep_ = 1.0;
    bool fractional_ = false;
    double readPhase_ = 0.0;
};
