#include "PitchVoice.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr double floorOffset = 1e-20;
constexpr double riseThreshold = 0.0007;
constexpr double releaseFactor = 0.45;

void setSmoother (double* pair, double cornerHz, double sampleRate)
{
    pair[0] = std::exp (-twoPi * cornerHz / sampleRate);
    pair[1] = 1.0 - pair[0];
}
} // namespace

void PitchVoice::resetTransientDetector()
{
    setSmoother (attackCoefficients, 60.0, sampleRate);
    setSmoother (holdCoefficients, 15.0, sampleRate);
    setSmoother (slowCoefficients, 0.27, sampleRate);
    fastEnvelope = 0.0;
    slowEnvelope = 0.0;
    inTransient = false;
}

TransientState PitchVoice::transientState() const
{
    return { transientFilter.state, fastEnvelope, slowEnvelope, inTransient };
}

// Input up to transientScanned has been marked and the hop has taken it
// into account: replaced input is marked again from here.
void PitchVoice::settleTransientScan()
{
    transientSettled = transientScanned;
    settledTransientState = transientState();
}

// Turns the newly arrived raw copy into marks: 1.0 on the sample where the
// fast envelope first rises above the slow one, 0.0 everywhere else.
void PitchVoice::markTransients()
{
    const int n = inputFill - transientScanned;
    double* run = transientBuffer.data() + transientScanned;
    // A scan from the start rewrites every mark the hop reads.
    if (transientScanned == 0)
        newestMark = -1;
    const int64_t streamPosition = shiftedSamples + transientScanned;
    transientFilter.filterInPlace (n, run);

    for (int k = 0; k < n; ++k)
    {
        const double a = std::fabs (run[k]) + floorOffset;
        double mark = 0.0;
        if (inTransient)
        {
            fastEnvelope = a * holdCoefficients[1] + fastEnvelope * holdCoefficients[0];
            slowEnvelope = (fastEnvelope + floorOffset) * slowCoefficients[1] + slowEnvelope * slowCoefficients[0];
            if ((slowEnvelope + riseThreshold) * releaseFactor > fastEnvelope)
                inTransient = false;
        }
        else
        {
            fastEnvelope = a * attackCoefficients[1] + attackCoefficients[0] * fastEnvelope;
            slowEnvelope = (fastEnvelope + floorOffset) * slowCoefficients[1] + slowEnvelope * slowCoefficients[0];
            if (fastEnvelope > slowEnvelope + riseThreshold)
            {
                inTransient = true;
                mark = 1.0;
                newestMark = streamPosition + k;
            }
        }
        run[k] = mark;
    }
    transientScanned = inputFill;
}

// Below ratio 1 splicing skips material, so the next segment opens on the
// onset; at 1 and above it repeats material, so the crossfade runs into the
// onset once, and a used onset pushes later splices as far away as possible.
std::optional<int32_t> PitchVoice::transientSpliceOffset()
{
    const int fade = crossfadeLength;
    double* marks = transientBuffer.data() + outputHop - fade;
    // Used marks (-1.0) lie where marks were, so none lie past the newest.
    const int firstScanned = ratio < 1.0 ? outputHop - fade + 1 : outputHop;
    if (newestMark < shiftedSamples + firstScanned)
        return std::nullopt;

    if (ratio < 1.0)
    {
        for (int i = 1; i < maxLag; ++i)
        {
            if (marks[i] == 1.0)
            {
                marks[i] = 0.0;
                return std::max (0, i - fade);
            }
        }
        return std::nullopt;
    }

    for (int i = fade; i < fade + maxLag; ++i)
    {
        if (marks[i] == 1.0)
        {
            marks[i] = -1.0;
            return std::min (i, maxLag - 1);
        }
        if (marks[i] == -1.0)
            return maxLag - 1;
    }
    return std::nullopt;
}
