#include "PitchVoice.h"

#include "RatioRange.h"

#include <algorithm>
#include <cmath>

namespace
{
double squaredDifference (const double* a, const double* b, int length)
{
    double sum = 0.0;
    for (int k = 0; k < length; ++k)
        sum += (a[k] - b[k]) * (a[k] - b[k]);
    return sum;
}
} // namespace

void PitchVoice::setFractionalHop (bool on)
{
    if (fractionalHop == on)
        return;
    fractionalHop = on;
    readPhase = 0.0;
    if (running)
        planHop();
}

// The hop holds the read positions readPhase, readPhase + ratio, ... below
// segmentLength, the start of the next segment. It never exceeds the longest
// whole-sample hop, which the latency is reckoned from, nor falls below the
// crossfade, as the whole-sample hop does not.
void PitchVoice::planFractionalHop()
{
    readStep = ratio;
    const int longestHop = static_cast<int> (segmentLength / lowestRatio());
    const double positions = std::ceil ((segmentLength - readPhase) / ratio);
    outputHop = std::clamp (static_cast<int32_t> (positions), crossfadeLength, longestHop);
    hopThreshold = 1.0 > ratio ? maxLag + outputHop : maxLag + segmentLength;
}

// Where the next segment's reading starts: as far past its first sample as
// this hop's last step reached past segmentLength. Only a hop held at the
// longest can fall short of it; the next one then starts on its first sample.
void PitchVoice::advanceReadPhase()
{
    readPhase = std::max (0.0, readPhase + outputHop * readStep - segmentLength);
    planFractionalHop();
}

// Where between whole candidates the continuation matches best: the vertex
// of the parabola through the best candidate's difference and its
// neighbours', within half a sample of it.
double PitchVoice::spliceVertex (int32_t best) const
{
    if (best < 2 || best > maxLag - 3)
        return 0.0;
    const double* in = inputBuffer.data();
    const double* continuation = in + spliceOffset + leadLength;
    const double* candidates = in + outputHop - crossfadeLength;
    const double before = squaredDifference (continuation, candidates + best - 1, crossfadeLength);
    const double at = squaredDifference (continuation, candidates + best, crossfadeLength);
    const double after = squaredDifference (continuation, candidates + best + 1, crossfadeLength);
    const double curvature = before - 2.0 * at + after;
    if (! (curvature > 0.0))
        return 0.0;
    return std::clamp (0.5 * (before - after) / curvature, -0.5, 0.5);
}

// Where the next segment starts. With fractional hops the splice lands
// between whole samples where the waveform matches best, so that splicing
// moves the phase by no part of a sample; the search compares the
// continuation at the whole sample, so its fraction is added to where the
// search lands. Otherwise, as when switched back to whole-sample hops, it
// lands on the whole sample found, inside the crossfade.
void PitchVoice::landSplice (int32_t best, bool byTransient)
{
    // Where the best candidate is the continuation itself there is no
    // splice, and no vertex either: the parabola's slight lean would move the
    // phase a little at every hop.
    const bool spliced = ! byTransient && best != spliceOffset + segmentLength - outputHop;
    double landing = best;
    if (fractionalHop)
        landing += spliceFraction + (spliced ? spliceVertex (best) : 0.0);
    // The cubic reads a sample either side of the run it interpolates; a
    // landing chosen by a transient can lie too near either end for it.
    if (landing < 1.0 || landing >= maxLag - 1)
        landing = best;
    spliceOffset = static_cast<int32_t> (landing);
    spliceFraction = landing - spliceOffset;
}
