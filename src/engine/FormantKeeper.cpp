#include "FormantKeeper.h"

#include "VoiceLengths.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double frameSeconds = 0.025;
constexpr double frameHopSeconds = 0.01;
// The envelopes stay put over a block: it is short against the hop, so the
// steps are small, and long enough that setting the filters costs little
// (64 samples at 44.1 and 48 kHz).
constexpr double blockSeconds = 64.0 / 48000.0;
// Blocks are a multiple of this many samples, so the whitening filter runs
// over them in whole runs.
constexpr int blockRun = 32;
constexpr double fadeSeconds = 0.01;
// The first real envelopes can lie far from the ones before: the colouring
// filter, set block by block, moves to them in small steps.
constexpr double warmSeconds = 0.05;
constexpr double settleSeconds = 0.03;
// About 2 + one coefficient per 1.25 kHz: a vocal tract's formants and the
// glottal tilt, with a ceiling that keeps high rates affordable.
constexpr double hzPerCoefficient = 1250.0;
constexpr int largestOrder = 80;
// The envelopes are smoothed over half the pitch (the output's envelope over
// half the output's pitch): the envelope is known only at the harmonics, so
// it must not follow them, and a lone sine keeps a broad envelope.
constexpr double smoothingShare = 0.5;
constexpr double unknownPitchHz = 100.0;
// The periodicity over which a frame counts as voiced, from not at all to fully.
constexpr double unvoicedBelow = 0.5;
constexpr double voicedAbove = 0.8;
// A frame whose envelope predicts it this well (in dB of prediction gain)
// is a vowel or another tone however its periodicity reads, as while the
// detector catches up with a new note; noise, breath and hiss predict far
// worse (white noise about 0 dB, a hiss 1 to 3, a low rumble 10 to 13).
constexpr double toneFromDb = 15.0;
constexpr double toneAboveDb = 20.0;
// Input frames quieter than this (mean square, -60 dBFS) count as silence.
constexpr double quietPower = 1e-6;
// Output beyond this (far above full scale) or not a number means the
// colouring filter lost its way: it restarts from rest.
constexpr double runawayLevel = 8.0;
// The kept voice sounds as loud as the voice it was made from: an envelope
// swap on a harmonic input can put an input formant's peak under an output
// harmonic and raise it many times.
constexpr double levelSeconds = 0.02;
// Once the colouring starts, the follower learns the kept voice's level from
// nothing, within milliseconds.
constexpr double changingLevelSeconds = 0.002;
// However its level swings, the kept voice's peaks stay within +6 dB of the
// shifted voice's (peaks held 20 ms), and while warming up or fading within
// +2 dB: there the fast level follower can overshoot on a low voice.
constexpr double peakBound = 2.0;
constexpr double changingPeakBound = 1.25;
constexpr double peakHoldSeconds = 0.02;
constexpr double peakRecoverSeconds = 0.005;

int orderAt (double sampleRate)
{
    return std::min (largestOrder, 2 + static_cast<int> (sampleRate / hzPerCoefficient));
}
} // namespace

void FormantKeeper::prepare (double newSampleRate, int voiceLatency)
{
    sampleRate = newSampleRate;
    // Where the voice does not run it passes its input through, and so does
    // the keeper; its lengths would be out of range there.
    running = voiceRunsAt (sampleRate);
    if (! running)
        return;
    latency = voiceLatency;
    order = orderAt (sampleRate);
    blockLength = blockRun * std::max (1, static_cast<int> (std::lround (sampleRate * blockSeconds / blockRun)));
    frameHop = blockLength * std::max (1, static_cast<int> (std::lround (sampleRate * frameHopSeconds / blockLength)));
    frameLength = std::max (order + 1, static_cast<int> (sampleRate * frameSeconds));
    const double fadeSamples = std::floor (sampleRate * fadeSeconds);
    fadeStep = fadeSamples >= 1.0 ? 1.0 / fadeSamples : 1.0;

    prediction.prepare (order, frameLength, sampleRate);
    whitening.prepare (order);
    colouring.prepare (order);
    // The input frame is analysed a block after it ends.
    inputHistory.prepare (frameLength + blockLength);
    // The whitening filter reads the voice's output from its history.
    outputHistory.prepare (std::max (frameLength, whitening.span + blockLength));
    inputDelay.assign (static_cast<size_t> (latency + 1), 0.0);
    correlation.assign (static_cast<size_t> (order + 1), 0.0);
    whitened.assign (static_cast<size_t> (blockLength), 0.0);
    moved.assign (static_cast<size_t> (order), 0.0);
    unmoved.assign (static_cast<size_t> (order), 0.0);
    frameSlots = latency / frameHop + 3;
    frames.assign (static_cast<size_t> (frameSlots * (order + 1)), 0.0);
    quietFrames.assign (static_cast<size_t> (frameSlots), 0);
    outputFrames.assign (static_cast<size_t> (2 * order), 0.0);
    level.prepare (sampleRate, levelSeconds, changingLevelSeconds);
    guard.prepare (sampleRate, peakHoldSeconds, peakRecoverSeconds);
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
    if (! running)
        return;
    colouring.clear();
    inputHistory.clear();
    outputHistory.clear();
    std::fill (inputDelay.begin(), inputDelay.end(), 0.0);
    std::fill (outputFrames.begin(), outputFrames.end(), 0.0);
    level.clear();
    guard.clear();
    colouringRuns = false;
    time = 0;
    analysed = 0;
    lastRatio = 1.0;
    ratioChangedAt = -1000000000;
}

void FormantKeeper::takeOver (const FormantKeeper& other, const double* latest)
{
    // Same rate, same sizes: every vector's assignment reuses its storage.
    *this = other;
    if (! running)
        return;
    inputHistory.replace (latest);
    const auto delayLength = static_cast<int64_t> (inputDelay.size());
    for (int64_t back = 1; back <= delayLength; ++back)
        inputDelay[static_cast<size_t> (((time - back) % delayLength + delayLength) % delayLength)] = latest[-back];
}

int FormantKeeper::inputSpan() const
{
    return std::max (inputHistory.size(), static_cast<int> (inputDelay.size()));
}

// Chunks end where blocks end, and frames are analysed after every frameHop
// samples (whole blocks), from the frameLength samples before, of the input
// and of the voice's output. The output of each sample came from the input
// a latency earlier: it takes that input's envelope, voicing and, where
// unvoiced, the input itself, which the delay line (latency + 1 long) holds
// in the slot after the newest sample's.
void FormantKeeper::process (const double* input, double* wet, int count, const SourceMap& voiceSources, int64_t firstInput)
{
    if (! running || ! active())
        return;
    sources = &voiceSources;
    inputOffset = firstInput - time;
    const auto delayLength = static_cast<int64_t> (inputDelay.size());
    int done = 0;
    while (done < count)
    {
        if (time % blockLength == 0)
            steer();
        const int chunk = std::min (count - done, blockLength - static_cast<int> (time % blockLength));
        inputHistory.append (input + done, chunk);
        outputHistory.append (wet + done, chunk);
        whitening.whiten (outputHistory.latest() - chunk, whitened.data(), chunk);
        // The write and read positions step through the ring instead of
        // being divided out per sample.
        auto writeAt = static_cast<size_t> (time % delayLength);
        const auto ringLength = static_cast<size_t> (delayLength);
        // Warming and settling are reckoned per block, so that how the calls
        // cut the blocks changes nothing; the fade goes per sample.
        const double warm = blockWarmth;
        const bool settling = blockSettling;
        startColouring (warm);
        // Fading or warming up, the kept voice is crossfaded with the voice's
        // output. They are the same voice, so they cancel little where their
        // phases differ (2 dB in the middle of a fade, 6 dB at worst on sung
        // notes); a colouring envelope gliding between the two, coefficient
        // by coefficient, passed through envelopes far quieter than either
        // and dropped the level by up to 20 dB for several milliseconds.
        for (int k = 0; k < chunk; ++k)
        {
            inputDelay[writeAt] = input[done + k];
            writeAt = writeAt + 1 == ringLength ? 0 : writeAt + 1;
            const double share = weight * warm;
            // Faded out, the keeper leaves the rest of the call to the voice,
            // as it leaves the calls after: it is idle from that sample on.
            if (! active())
                return;
            weight = kept ? std::min (1.0, weight + fadeStep) : std::max (0.0, weight - fadeStep);
            if (! colouringRuns)
                continue;
            const bool changing = (weight > 0.0 && weight < 1.0) || settling;
            const double voice = wet[done + k];
            const double kept = keep (whitened[static_cast<size_t> (k)], inputDelay[writeAt], voice, settling);
            wet[done + k] = guard.hold (voice, voice + share * (kept - voice), changing ? changingPeakBound : peakBound);
        }
        time += chunk;
        done += chunk;
        // The voice's output frame is analysed as it ends; the input's, which
        // the output reaches only a latency later, one block after, so that
        // no block carries both analyses.
        // (At the lowest rates a frame is one block long: then both at once.)
        const int inputLag = frameHop > blockLength ? blockLength : 0;
        if (time % frameHop == 0)
            analyseOutput (time / frameHop);
        if (time % frameHop == inputLag && time > inputLag)
            analyseInput (time / frameHop);
    }
}

// Before the voice's first hop it has heard nothing and shifts by nothing.
SourceMap::Tuning FormantKeeper::tuningAt (int64_t keeperTime) const
{
    return sources->tuningAt (keeperTime + inputOffset).value_or (SourceMap::Tuning { 1.0, 0.0 });
}

// The colouring starts from rest once both envelopes are real: its state
// from before would ring under the new coefficients.
void FormantKeeper::startColouring (double warm)
{
    if (colouringRuns || warm <= 0.0)
        return;
    colouring.clear();
    colouringRuns = true;
}

// The whitened voice output coloured and brought to the level of `voice`,
// the voice's own output; or where the input was unvoiced the input itself,
// `dry`, at its own level. The level follower sees the coloured voice only:
// its level can lie 20 dB from the input's, and a gain learnt on one would
// silence the other for tens of milliseconds as the voicing changes.
double FormantKeeper::keep (double whitenedWet, double dry, double voice, bool settling)
{
    double y = colouring.colour (whitenedWet);
    if (! (std::fabs (y) < runawayLevel))
    {
        colouring.clear();
        y = 0.0;
    }
    const double coloured = level.match (voice, y, settling);
    const double v = voicingNow;
    voicingNow += voicingStep;
    return dry + v * (coloured - dry);
}

// Sets both filters for the block starting now, from the envelopes at its
// middle.
void FormantKeeper::steer()
{
    // A new interval puts the voice's harmonics under other parts of the
    // input's envelope: the kept voice's level steps, a latency later.
    const double ratio = tuningAt (time).ratio;
    if (ratio != lastRatio)
    {
        lastRatio = ratio;
        ratioChangedAt = time;
    }
    blockWarmth = warmth();
    blockSettling = warmSettling() || intervalSettling();

    const double t = (static_cast<double> (time % frameHop) + 0.5 * blockLength) / frameHop;
    glide (outputFrames.data(), outputFrames.data() + order, t, moved.data());
    whitening.setReflection (moved.data());

    const Between source = between (time + blockLength / 2 - latency);
    glide (sourceEnvelope (source.frame - 1), sourceEnvelope (source.frame), source.t, unmoved.data());
    colouring.setReflection (unmoved.data());

    voicingNow = voicingAt (time - latency);
    voicingStep = (voicingAt (time + blockLength - latency) - voicingNow) / blockLength;
}

// The output's envelope and the input's become real at different points of
// their glides, as the latency is no whole number of frames: until both are
// real the keeper lets the voice's output pass, then fades in. Whitening with
// a real envelope and colouring with a flat one would blast the voice's
// highs.
double FormantKeeper::warmth() const
{
    return std::clamp (static_cast<double> (time - warmFrom()) / (sampleRate * warmSeconds), 0.0, 1.0);
}

int64_t FormantKeeper::warmFrom() const
{
    return latency + (firstFullFrame() + 1) * frameHop;
}

// While warming up and for a moment after, the level follower is still
// learning the kept voice's level: too slowly at its steady pace.
bool FormantKeeper::warmSettling() const
{
    const auto sinceWarm = static_cast<double> (time - warmFrom());
    return sinceWarm > 0.0 && sinceWarm < sampleRate * (warmSeconds + settleSeconds);
}

// From a change of interval until a moment after its output arrives, the
// level follower follows within milliseconds.
bool FormantKeeper::intervalSettling() const
{
    return static_cast<double> (time - ratioChangedAt - latency) < sampleRate * settleSeconds;
}

// Element by element, so `reflection` may be `to`.
void FormantKeeper::glide (const double* from, const double* to, double t, double* reflection) const
{
    for (int i = 0; i < order; ++i)
        reflection[i] = from[i] + t * (to[i] - from[i]);
}

// The input's envelope and voicing glide from frame j - 1 to frame j, the
// one analysed from the samples before j * frameHop, over the frameHop
// samples after them.
FormantKeeper::Between FormantKeeper::between (int64_t source) const
{
    const int64_t frame = source >= 0 ? source / frameHop : -1;
    return { frame, static_cast<double> (source - frame * frameHop) / frameHop };
}

double FormantKeeper::voicingAt (int64_t source) const
{
    const Between at = between (source);
    const double from = sourceVoicing (at.frame - 1);
    return from + at.t * (sourceVoicing (at.frame) - from);
}

// The pitch at a frame's end sets how far its envelope is smoothed.
double FormantKeeper::smoothingAt (int64_t frameEnd) const
{
    const double detectedHz = tuningAt (frameEnd).detectedHz;
    return smoothingShare * (detectedHz > 0.0 ? detectedHz : unknownPitchHz);
}

// The input frame that ended a block ago.
void FormantKeeper::analyseInput (int64_t frame)
{
    const int64_t frameEnd = frame * frameHop;
    const double detectedHz = tuningAt (frameEnd).detectedHz;
    const double* x = inputHistory.latest() - (time - frameEnd) - frameLength;
    double* slot = frames.data() + (frame % frameSlots) * (order + 1);
    prediction.autocorrelate (x, order, correlation.data());
    quietFrames[static_cast<size_t> (frame % frameSlots)] = correlation[0] < quietPower * prediction.windowPower ? 1 : 0;
    prediction.reflect (correlation.data(), smoothingAt (frameEnd), slot + 1);
    slot[0] = std::max (voicing (x, detectedHz), tonality (slot + 1));
    analysed = frame;
}

void FormantKeeper::analyseOutput (int64_t frame)
{
    const double ratio = tuningAt (time).ratio;
    const double smoothingHz = smoothingAt (time);
    double* latest = outputFrames.data() + order;
    std::copy (latest, latest + order, outputFrames.data());
    prediction.autocorrelate (outputHistory.latest() - frameLength, order, correlation.data());
    prediction.reflect (correlation.data(), smoothingHz * ratio, latest);
    // Until the output reaches the first input frame analysed in full,
    // neither envelope acts.
    if (frame * frameHop < latency + firstFullFrame() * frameHop)
        std::fill (latest, latest + order, 0.0);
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

// After a silence the voice runs up to a splice search ahead of its latency
// into the new sound, so output whose source lies in a quiet frame is the
// attack of what follows: it passes as the voice made it (moved envelope,
// voiced) instead of being replaced by the silence it seems to come from.
bool FormantKeeper::quietFrame (int64_t frame) const
{
    if (frame < firstFullFrame() || frame > analysed || analysed - frame >= frameSlots)
        return false;
    return quietFrames[static_cast<size_t> (frame % frameSlots)] != 0;
}

const double* FormantKeeper::sourceEnvelope (int64_t frame) const
{
    return quietFrame (frame) ? moved.data() : storedFrame (frame) + 1;
}

double FormantKeeper::sourceVoicing (int64_t frame) const
{
    return quietFrame (frame) ? 1.0 : storedFrame (frame)[0];
}

int64_t FormantKeeper::firstFullFrame() const
{
    return (frameLength + frameHop - 1) / frameHop;
}

// How surely a frame with these reflection coefficients is a tone, from its
// envelope's prediction gain: 0 below toneFromDb, 1 above toneAboveDb.
double FormantKeeper::tonality (const double* reflection) const
{
    double error = 1.0;
    for (int i = 0; i < order; ++i)
        error *= 1.0 - reflection[i] * reflection[i];
    const double gainDb = -10.0 * std::log10 (error);
    return std::clamp ((gainDb - toneFromDb) / (toneAboveDb - toneFromDb), 0.0, 1.0);
}

// How periodic the latest input frame is at the period the voice detected
// last, from 0 (not at all) to 1: the best normalised correlation over the
// lags next to the period, the energies of the overlapping parts updated
// from lag to lag.
double FormantKeeper::voicing (const double* x, double detectedHz) const
{
    if (! (detectedHz > 0.0))
        return 0.0;
    const int period = static_cast<int> (sampleRate / detectedHz + 0.5);
    const int first = std::max (1, period - 1);
    const int last = std::min (period + 1, frameLength / 2 - 1);
    double early = 0.0, late = 0.0;
    for (int n = first; n < frameLength; ++n)
    {
        early += x[n - first] * x[n - first];
        late += x[n] * x[n];
    }
    double best = 0.0;
    for (int lag = first; lag <= last; ++lag)
    {
        double cross = 0.0;
        for (int n = lag; n < frameLength; ++n)
            cross += x[n] * x[n - lag];
        if (early > 0.0 && late > 0.0)
            best = std::max (best, cross / std::sqrt (early * late));
        early -= x[frameLength - 1 - lag] * x[frameLength - 1 - lag];
        late -= x[lag] * x[lag];
    }
    return std::clamp ((best - unvoicedBelow) / (voicedAbove - unvoicedBelow), 0.0, 1.0);
}
