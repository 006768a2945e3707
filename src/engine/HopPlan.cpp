#include "HopPlan.h"

#include <algorithm>
#include <cmath>

double HopPlan::highestRatio (int segment, int crossfade)
{
    return static_cast<double> (segment) / static_cast<double> (crossfade);
}

void HopPlan::configure (const VoiceLengths& lengths, double lowest)
{
    segmentLength = lengths.segment;
    crossfadeLength = lengths.crossfade;
    maxLag = lengths.maxLag;
    lowestRatio = lowest;
}

void HopPlan::setRatio (double wanted)
{
    ratio_ = std::clamp (wanted, lowestRatio, highestRatio (segmentLength, crossfadeLength));
    plan();
}

void HopPlan::setFractional (bool on)
{
    if (fractional_ == on)
        return;
    fractional_ = on;
    readPhase_ = 0.0;
    if (segmentLength > 0)
        plan();
}

void HopPlan::plan()
{
    if (fractional_)
    {
        planFractional();
        return;
    }
    // The quotient of the held ratio can round to just below crossfadeLength.
    outputHop_ = std::max (crossfadeLength, static_cast<int32_t> (segmentLength / ratio_));
    hopThreshold_ = 1.0 > ratio_ ? maxLag + outputHop_ : maxLag + segmentLength;
    readStep_ = static_cast<double> (segmentLength) / static_cast<double> (outputHop_);
}

// The hop holds the read positions readPhase, readPhase + ratio, ... below
// segmentLength, the start of the next segment. It never exceeds the longest
// whole-sample hop, which the latency is reckoned from, nor falls below the
// crossfade, as the whole-sample hop does not.
void HopPlan::planFractional()
{
    readStep_ = ratio_;
    const int longestHop = static_cast<int> (segmentLength / lowestRatio);
    const double positions = std::ceil ((segmentLength - readPhase_) / ratio_);
    outputHop_ = std::clamp (static_cast<int32_t> (positions), crossfadeLength, longestHop);
    hopThreshold_ = 1.0 > ratio_ ? maxLag + outputHop_ : maxLag + segmentLength;
}

// As far past the next segment's first sample as this hop's last step
// reached past segmentLength. Only a hop held at the longest can fall short
// of it; the next one then starts on its first sample.
void HopPlan::advance()
{
    readPhase_ = std::max (0.0, readPhase_ + outputHop_ * readStep_ - segmentLength);
    planFractional();
}
