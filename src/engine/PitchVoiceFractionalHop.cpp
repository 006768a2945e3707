#include "PitchVoice.h"

#include "RatioRange.h"

#include <algorithm>
#include <cmath>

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
