#include "FormantKeeper.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double frameSeconds = 0.025;
constexpr double frameHopSeconds = 0.01;
constexpr double fadeSeconds = 0.01;
// About 2 + one coefficient per 1.25 kHz: a vocal tract's formants and the
// glottal tilt, with a ceiling that keeps high rates affordable.
constexpr double hzPerCoefficient = 1250.0;
constexpr int largestOrder = 40;
// The envelopes are smoothed over half the pitch (the output's envelope over
// half the output's pitch): the envelope is known only at the harmonics, so
// it must not follow them, and a lone sine keeps a broad envelope.
constexpr double smoothingShare = 0.5;
constexpr double unknownPitchHz = 100.0;
// The periodicity over which a frame counts as voiced, from not at all to fully.
constexpr double unvoicedBelow = 0.5;
constexpr double voicedAbove = 0.8;
// Output beyond this (far above full scale) or not a number means the
// colouring filter lost its way: it restarts from rest.
constexpr double runawayLevel = 8.0;

int orderAt (double sampleRate)
{
    return std::min (largestOrder, 2 + static_cast<int> (sampleRate / hzPerCoefficient));
}
} // namespace

void FormantKeeper::Glide::clear()
{
    std::fill (coefficients.begin(), coefficients.end(), 0.0);
    voicingFrom = 1.0;
    voicingStep = 0.0;
    frame = 0;
}

// The new glide starts where the previous one ended.
void FormantKeeper::Glide::moveTo (const double* target, double voicing)
{
    const size_t order = coefficients.size() / 2;
    for (size_t i = 0; i < order; ++i)
    {
        coefficients[i] += coefficients[order + i];
        coefficients[order + i] = target[i] - coefficients[i];
    }
    voicingFrom += voicingStep;
    voicingStep = voicing - voicingFrom;
}

void FormantKeeper::prepare (double newSampleRate, int voiceLatency)
{
    sampleRate = newSampleRate;
    latency = voiceLatency;
    order = orderAt (sampleRate);
    frameHop = std::max (1, static_cast<int> (sampleRate * frameHopSeconds));
    frameLength = std::max (order + 1, static_cast<int> (sampleRate * frameSeconds));
    const double fadeSamples = std::floor (sampleRate * fadeSeconds);
    fadeStep = fadeSamples >= 1.0 ? 1.0 / fadeSamples : 1.0;

    prediction.prepare (order, frameLength, sampleRate);
    whitening.prepare (order);
    colouring.prepare (order);
    inputHistory.prepare (frameLength);
    outputHistory.prepare (frameLength);
    inputDelay.assign (static_cast<size_t> (latency + 1), 0.0);
    correlation.assign (static_cast<size_t> (order + 1), 0.0);
    reflection.assign (static_cast<size_t> (order), 0.0);
    blended.assign (static_cast<size_t> (order), 0.0);
    still.assign (static_cast<size_t> (order), 0.0);
    frameSlots = latency / frameHop + 3;
    frames.assign (static_cast<size_t> (frameSlots * (order + 1)), 0.0);
    moved.resize (order);
    unmoved.resize (order);
    weight = kept ? 1.0 : 0.0;
    clear();
}

void FormantKeeper::setKept (bool on)
{
    if (on && ! active())
        clear();
    kept = on;
}

void FormantKeeper::clear()
{
    whitening.clear();
    colouring.clear();
    inputHistory.clear();
    outputHistory.clear();
    std::fill (inputDelay.begin(), inputDelay.end(), 0.0);
    moved.clear();
    unmoved.clear();
    time = 0;
    analysed = 0;
}

// Chunks end where frames are analysed: after every frameHop samples, from
// the frameLength samples before, of the input and of the voice's output.
void FormantKeeper::process (const double* input, double* wet, int count, double detectedHz, double ratio)
{
    if (! active())
        return;
    const auto delayLength = static_cast<int64_t> (inputDelay.size());
    int done = 0;
    while (done < count)
    {
        const int chunk = std::min (count - done, frameHop - static_cast<int> (time % frameHop));
        inputHistory.append (input + done, chunk);
        outputHistory.append (wet + done, chunk);
        for (int k = 0; k < chunk; ++k)
        {
            inputDelay[static_cast<size_t> ((time + k) % delayLength)] = input[done + k];
            wet[done + k] = keep (wet[done + k], time + k);
            weight = kept ? std::min (1.0, weight + fadeStep) : std::max (0.0, weight - fadeStep);
        }
        time += chunk;
        done += chunk;
        if (time % frameHop == 0)
            analyse (time / frameHop, detectedHz, ratio);
    }
}

// The output of sample `now` came from the input a latency earlier: it takes
// that input's envelope, voicing and, where unvoiced, the input itself. Each
// envelope glides from frame j - 1 to frame j, the one analysed from the
// samples before j * frameHop, over the frameHop samples after them.
double FormantKeeper::keep (double wet, int64_t now)
{
    const int64_t source = now - latency;
    if (source < 0)
        return wet;
    const int64_t frame = source / frameHop;
    if (frame != unmoved.frame)
    {
        const double* stored = storedFrame (frame);
        unmoved.moveTo (stored + 1, stored[0]);
        unmoved.frame = frame;
    }
    const double t = static_cast<double> (now % frameHop + 1) / frameHop;
    const double tSource = static_cast<double> (source % frameHop + 1) / frameHop;
    const double e = whitening.whiten (wet, moved.from(), moved.step(), t);
    double y = colouring.colour (e, colouringFrom (t, tSource), colouringStep(), tSource);
    if (! (std::fabs (y) < runawayLevel))
    {
        colouring.clear();
        y = 0.0;
    }
    const double v = 1.0 - weight * (1.0 - (unmoved.voicingFrom + tSource * unmoved.voicingStep));
    const double dry = inputDelay[static_cast<size_t> (source % static_cast<int64_t> (inputDelay.size()))];
    return dry + v * (y - dry);
}

// Fading, the colouring envelope lies between the moved one (which undoes
// the whitening: the voice's output passes) and the input's, coefficient by
// coefficient; a crossfade of the two outputs would cancel where their
// phases differ.
const double* FormantKeeper::colouringFrom (double t, double tSource)
{
    if (weight == 1.0)
        return unmoved.from();
    for (int i = 0; i < order; ++i)
    {
        const double m = moved.from()[i] + t * moved.step()[i];
        const double u = unmoved.from()[i] + tSource * unmoved.step()[i];
        blended[static_cast<size_t> (i)] = m + weight * (u - m);
    }
    return blended.data();
}

const double* FormantKeeper::colouringStep() const
{
    return weight == 1.0 ? unmoved.step() : still.data();
}

void FormantKeeper::analyse (int64_t frame, double detectedHz, double ratio)
{
    const double smoothingHz = smoothingShare * (detectedHz > 0.0 ? detectedHz : unknownPitchHz);
    double* slot = frames.data() + (frame % frameSlots) * (order + 1);
    slot[0] = voicing (detectedHz);
    prediction.autocorrelate (inputHistory.latest() - frameLength, order, correlation.data());
    prediction.reflect (correlation.data(), smoothingHz, slot + 1);
    analysed = frame;

    prediction.autocorrelate (outputHistory.latest() - frameLength, order, correlation.data());
    prediction.reflect (correlation.data(), smoothingHz * ratio, reflection.data());
    // Until the output reaches the first input frame analysed in full,
    // neither envelope acts.
    if (frame * frameHop < latency + firstFullFrame() * frameHop)
        std::fill (reflection.begin(), reflection.end(), 0.0);
    moved.moveTo (reflection.data(), 1.0);
    moved.frame = frame;
}

// Frames analysed before the history was full, not analysed yet, or long
// gone, are flat and voiced: the voice's output passes unchanged.
const double* FormantKeeper::storedFrame (int64_t frame) const
{
    static const double voicedFlat[largestOrder + 1] = { 1.0 };
    if (frame < firstFullFrame() || frame > analysed || analysed - frame >= frameSlots)
        return voicedFlat;
    return frames.data() + (frame % frameSlots) * (order + 1);
}

int64_t FormantKeeper::firstFullFrame() const
{
    return (frameLength + frameHop - 1) / frameHop;
}

// How periodic the latest input frame is at the period the voice detected
// last, from 0 (not at all) to 1.
double FormantKeeper::voicing (double detectedHz) const
{
    if (! (detectedHz > 0.0))
        return 0.0;
    const double* x = inputHistory.latest() - frameLength;
    const int period = static_cast<int> (sampleRate / detectedHz + 0.5);
    double best = 0.0;
    for (int lag = std::max (1, period - 1); lag <= period + 1 && lag < frameLength / 2; ++lag)
    {
        double cross = 0.0, early = 0.0, late = 0.0;
        for (int n = lag; n < frameLength; ++n)
        {
            cross += x[n] * x[n - lag];
            early += x[n - lag] * x[n - lag];
            late += x[n] * x[n];
        }
        if (early > 0.0 && late > 0.0)
            best = std::max (best, cross / std::sqrt (early * late));
    }
    return std::clamp ((best - unvoicedBelow) / (voicedAbove - unvoicedBelow), 0.0, 1.0);
}
