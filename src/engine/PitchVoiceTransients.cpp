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

// One sample of the envelope follower on the high-passed input; returns the
// mark: 1.0 where the fast envelope first rises above the slow one.
double PitchVoice::followEnvelopes (TransientState& s, double filtered) const
{
    const double a = std::fabs (filtered) + floorOffset;
    if (s.inTransient)
    {
        s.fastEnvelope = a * holdCoefficients[1] + s.fastEnvelope * holdCoefficients[0];
        s.slowEnvelope = (s.fastEnvelope + floorOffset) * slowCoefficients[1] + s.slowEnvelope * slowCoefficients[0];
        if ((s.slowEnvelope + riseThreshold) * releaseFactor > s.fastEnvelope)
            s.inTransient = false;
        return 0.0;
    }
    s.fastEnvelope = a * attackCoefficients[1] + attackCoefficients[0] * s.fastEnvelope;
    s.slowEnvelope = (s.fastEnvelope + floorOffset) * slowCoefficients[1] + s.slowEnvelope * slowCoefficients[0];
    if (s.fastEnvelope > s.slowEnvelope + riseThreshold)
    {
        s.inTransient = true;
        return 1.0;
    }
    return 0.0;
}

// Turns the newly arrived raw copy into marks.
void PitchVoice::markTransients()
{
    const int n = inputFill - transientScanned;
    double* run = transientBuffer.data() + transientScanned;
    // A scan from the start rewrites every mark the hop reads.
    if (transientScanned == 0)
        newestMark = -1;
    const int64_t streamPosition = shiftedSamples + transientScanned;
    transientScanned = inputFill;

    const bool silent = allZero (run, n);
    if (silent && skipSilence (n))
    {
        std::fill (run, run + n, 0.0);
        return;
    }

    TransientState s = transientState();
    transientFilter.filterInPlace (n, run);
    for (int k = 0; k < n; ++k)
    {
        run[k] = followEnvelopes (s, run[k]);
        if (run[k] == 1.0)
            newestMark = streamPosition + k;
    }
    fastEnvelope = s.fastEnvelope;
    slowEnvelope = s.slowEnvelope;
    inTransient = s.inTransient;
    if (silent)
        learnSilentCycle();
}

// In silence the detector settles, within seconds, into a cycle of two
// states: the high-pass filter's alternating anti-denormal offset keeps it
// from standing still. From there every silent sample gives the next state
// of the cycle and no mark, so a silent run moves the state on without the
// filter and the followers, to the same bits.
bool PitchVoice::skipSilence (int count)
{
    if (! silentCycle.known)
        return false;
    const TransientState now = transientState();
    for (int phase = 0; phase < 2; ++phase)
    {
        if (! sameBits (now, silentCycle.states[phase]))
            continue;
        const TransientState& after = silentCycle.states[(phase + count) % 2];
        transientFilter.state = after.filter;
        fastEnvelope = after.fastEnvelope;
        slowEnvelope = after.slowEnvelope;
        inTransient = after.inTransient;
        return true;
    }
    return false;
}

// Tries two more silent samples on a copy: the cycle is known once they
// lead back to the state they started from without a mark.
void PitchVoice::learnSilentCycle()
{
    TransientState states[3] = { transientState(), {}, {} };
    ChainState<1> filter = transientFilter.state;
    for (int k = 1; k <= 2; ++k)
    {
        double silence = 0.0;
        std::swap (transientFilter.state, filter);
        transientFilter.filterInPlace (1, &silence);
        std::swap (transientFilter.state, filter);
        states[k] = states[k - 1];
        states[k].filter = filter;
        if (followEnvelopes (states[k], silence) != 0.0)
            return;
    }
    silentCycle.known = sameBits (states[2], states[0]);
    silentCycle.states[0] = states[0];
    silentCycle.states[1] = states[1];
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
