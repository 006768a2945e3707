#include "TransientMarker.h"

#include "SquaredDifferences.h"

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

void TransientMarker::prepare (double sampleRate, int capacity)
{
    mode = true;
    filter.configure (sampleRate);
    setSmoother (attack, 60.0, sampleRate);
    setSmoother (hold, 15.0, sampleRate);
    setSmoother (slow, 0.27, sampleRate);
    current.fastEnvelope = 0.0;
    current.slowEnvelope = 0.0;
    current.inTransient = false;
    silentCycle.known = false;
    copy.assign (static_cast<size_t> (capacity), 0.0);
    rescan();
}

void TransientMarker::restart (bool on)
{
    mode = on;
    filter.state = {};
    settle();
}

void TransientMarker::release()
{
    copy.clear();
    scanned = settled = 0;
}

void TransientMarker::setMode (bool on, const double* input, int inputFill)
{
    if (mode == on)
        return;
    mode = on;
    rescan();
    if (on)
        std::copy (input, input + inputFill, copy.begin());
}

void TransientMarker::rescan()
{
    scanned = 0;
    settle();
}

// Input up to scanned has been marked and the hop has taken it into
// account: replaced input is marked again from here.
void TransientMarker::settle()
{
    settled = scanned;
    settledState = state();
}

void TransientMarker::append (const double* input, int at, int chunk)
{
    if (mode)
        std::copy (input, input + chunk, copy.begin() + at);
}

// One sample of the envelope follower on the high-passed input; returns the
// mark: 1.0 where the fast envelope first rises above the slow one.
double TransientMarker::follow (TransientState& s, double filtered) const
{
    const double a = std::fabs (filtered) + floorOffset;
    if (s.inTransient)
    {
        s.fastEnvelope = a * hold[1] + s.fastEnvelope * hold[0];
        s.slowEnvelope = (s.fastEnvelope + floorOffset) * slow[1] + s.slowEnvelope * slow[0];
        if ((s.slowEnvelope + riseThreshold) * releaseFactor > s.fastEnvelope)
            s.inTransient = false;
        return 0.0;
    }
    s.fastEnvelope = a * attack[1] + attack[0] * s.fastEnvelope;
    s.slowEnvelope = (s.fastEnvelope + floorOffset) * slow[1] + s.slowEnvelope * slow[0];
    if (s.fastEnvelope > s.slowEnvelope + riseThreshold)
    {
        s.inTransient = true;
        return 1.0;
    }
    return 0.0;
}

void TransientMarker::mark (int inputFill, int64_t shiftedSamples)
{
    if (! mode)
        return;
    const int n = inputFill - scanned;
    double* run = copy.data() + scanned;
    // A scan from the start rewrites every mark the hop reads.
    if (scanned == 0)
        newestMark = -1;
    const int64_t streamPosition = shiftedSamples + scanned;
    scanned = inputFill;

    const bool silent = allZero (run, n);
    if (silent && skipSilence (n))
    {
        std::fill (run, run + n, 0.0);
        return;
    }

    TransientState s = state();
    filter.filterInPlace (n, run);
    for (int k = 0; k < n; ++k)
    {
        run[k] = follow (s, run[k]);
        if (run[k] == 1.0)
            newestMark = streamPosition + k;
    }
    current.fastEnvelope = s.fastEnvelope;
    current.slowEnvelope = s.slowEnvelope;
    current.inTransient = s.inTransient;
    if (silent)
        learnSilentCycle();
}

void TransientMarker::consume (int inputFillBefore, int consumed)
{
    if (! mode)
        return;
    // Like the input buffer, entries past the fill keep what they held.
    if (inputFillBefore > consumed)
        std::copy (copy.begin() + consumed, copy.begin() + inputFillBefore, copy.begin());
    scanned = inputFillBefore - consumed;
    settle();
}

void TransientMarker::replaceHistory (const double* latest, int inputFill, int64_t shiftedSamples)
{
    if (! mode)
        return;
    std::copy (latest - (inputFill - settled), latest, copy.begin() + settled);
    scanned = settled;
    filter.state = settledState.filter;
    current.fastEnvelope = settledState.fastEnvelope;
    current.slowEnvelope = settledState.slowEnvelope;
    current.inTransient = settledState.inTransient;
    mark (inputFill, shiftedSamples);
}

// In silence the detector settles, within seconds, into a cycle of two
// states: the high-pass filter's alternating anti-denormal offset keeps it
// from standing still. From there every silent sample gives the next state
// of the cycle and no mark, so a silent run moves the state on without the
// filter and the followers, to the same bits.
bool TransientMarker::skipSilence (int count)
{
    if (! silentCycle.known)
        return false;
    const TransientState now = state();
    for (int phase = 0; phase < 2; ++phase)
    {
        if (! sameBits (now, silentCycle.states[phase]))
            continue;
        const TransientState& after = silentCycle.states[(phase + count) % 2];
        filter.state = after.filter;
        current.fastEnvelope = after.fastEnvelope;
        current.slowEnvelope = after.slowEnvelope;
        current.inTransient = after.inTransient;
        return true;
    }
    return false;
}

// Tries two more silent samples on a copy: the cycle is known once they
// lead back to the state they started from without a mark.
void TransientMarker::learnSilentCycle()
{
    TransientState states[3] = { state(), {}, {} };
    ChainState<1> filterState = filter.state;
    for (int k = 1; k <= 2; ++k)
    {
        double silence = 0.0;
        std::swap (filter.state, filterState);
        filter.filterInPlace (1, &silence);
        std::swap (filter.state, filterState);
        states[k] = states[k - 1];
        states[k].filter = filterState;
        if (follow (states[k], silence) != 0.0)
            return;
    }
    silentCycle.known = sameBits (states[2], states[0]);
    silentCycle.states[0] = states[0];
    silentCycle.states[1] = states[1];
}

std::optional<int32_t> TransientMarker::spliceOffset (const SpliceWindow& w)
{
    const int fade = w.crossfade;
    double* marks = copy.data() + w.outputHop - fade;
    // Used marks (-1.0) lie where marks were, so none lie past the newest.
    const int firstScanned = w.ratio < 1.0 ? w.outputHop - fade + 1 : w.outputHop;
    if (newestMark < w.shiftedSamples + firstScanned)
        return std::nullopt;

    if (w.ratio < 1.0)
    {
        for (int i = 1; i < w.maxLag; ++i)
        {
            if (marks[i] == 1.0)
            {
                marks[i] = 0.0;
                return std::max (0, i - fade);
            }
        }
        return std::nullopt;
    }

    for (int i = fade; i < fade + w.maxLag; ++i)
    {
        if (marks[i] == 1.0)
        {
            marks[i] = -1.0;
            return std::min (i, w.maxLag - 1);
        }
        if (marks[i] == -1.0)
            return w.maxLag - 1;
    }
    return std::nullopt;
}
