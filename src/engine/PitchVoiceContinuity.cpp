/*
 * Changes a running voice without breaking its streams: a seamless retune, switching the transient
 * detection, a reset that keeps that switch, copying every field of another voice, and swapping
 * another channel's input history in under the state it holds. Buffers are copied with assign, so
 * a voice already sized for the same rate copies without allocating. replaceHistory rebuilds the
 * transient marks only past transientSettled, from the detector state saved there.
 */
#include "PitchVoice.h"

#include <algorithm>

namespace
{
template <typename T>
void copyInPlace (std::vector<T>& to, const std::vector<T>& from)
{
    // Same rate, same sizes: assign() reuses the storage.
    to.assign (from.begin(), from.end());
}
} // namespace

// Only the ratio for the detector's last note and the next band-limit cutoff change; the buffers,
// fills and current cutoff stay, so the output carries on without restarting.
void PitchVoice::retuneSeamlessly()
{
    if (! running)
        return;
    setRatioForSettings (lastNote);
    nextBandLimitCutoffHz = bandLimitCutoff();
}

void PitchVoice::setTransientMode (bool on)
{
    if (transientMode == on)
        return;
    transientMode = on;
    transientScanned = 0;
    settleTransientScan();
    // While the mode is off, appendInput writes nothing to transientBuffer, so its contents are
    // stale; the filled part of the input buffer is copied over.
    if (on)
        std::copy (inputBuffer.begin(), inputBuffer.begin() + inputFill, transientBuffer.begin());
}

void PitchVoice::reset()
{
    if (! running)
        return;
    const bool mode = transientMode;
    // prepare forces transient mode on and re-sizes with assign, which at the same rate keeps the
    // capacity; the saved mode is then put back and the transient filter starts from rest.
    prepare (sampleRate);
    transientMode = mode;
    transientFilter.state = {};
    settleTransientScan();
}

void PitchVoice::copyStreamFrom (const PitchVoice& other)
{
    leadLength = other.leadLength;
    crossfadeLength = other.crossfadeLength;
    segmentLength = other.segmentLength;
    maxLag = other.maxLag;
    analysisWindow = other.analysisWindow;
    maxPeriod = other.maxPeriod;
    integrationLength = other.integrationLength;
    detectionInterval = other.detectionInterval;

    outputHop = other.outputHop;
    hopThreshold = other.hopThreshold;
    readStep = other.readStep;
    fractionalHop = other.fractionalHop;
    readPhase = other.readPhase;

    // Pointers to members let one loop copy each plain vector; yinAhead is an array of two and is
    // copied in the loop below.
    for (auto buffer : { &PitchVoice::segment, &PitchVoice::inputBuffer, &PitchVoice::transientBuffer,
                         &PitchVoice::outputQueue, &PitchVoice::analysisBuffer, &PitchVoice::yinBuffer,
                         &PitchVoice::fadingSegment })
        copyInPlace (this->*buffer, other.*buffer);
    for (int slot = 0; slot < 2; ++slot)
    {
        copyInPlace (yinAhead[slot], other.yinAhead[slot]);
        detectionRuns[slot] = other.detectionRuns[slot];
    }
    inputFill = other.inputFill;
    transientScanned = other.transientScanned;
    transientSettled = other.transientSettled;
    outputFill = other.outputFill;
    analysisFill = other.analysisFill;

    sampleRate = other.sampleRate;
    ratio = other.ratio;
    ratioMode = other.ratioMode;
    harmonyRow = other.harmonyRow;
    keyOffset = other.keyOffset;
    semitones = other.semitones;
    detune = other.detune;
    keyboardValue = other.keyboardValue;

    shiftedSamples = other.shiftedSamples;
    streamEpoch = other.streamEpoch;
    spliceAhead = other.spliceAhead;
    spliceOffset = other.spliceOffset;
    spliceFraction = other.spliceFraction;
    detectionCounter = other.detectionCounter;
    lastNote = other.lastNote;
    pendingAlignment = other.pendingAlignment;
    running = other.running;
    latency = other.latency;
    silenceDue = other.silenceDue;
    // The frequency is atomic, so it is copied through load and store rather than by assignment.
    detectedFrequency.store (other.detectedFrequency.load());

    transientMode = other.transientMode;
    fastEnvelope = other.fastEnvelope;
    slowEnvelope = other.slowEnvelope;
    inTransient = other.inTransient;
    settledTransientState = other.settledTransientState;
    newestMark = other.newestMark;
    silentCycle = other.silentCycle;
    std::copy_n (other.attackCoefficients, 2, attackCoefficients);
    std::copy_n (other.holdCoefficients, 2, holdCoefficients);
    std::copy_n (other.slowCoefficients, 2, slowCoefficients);

    bandLimitFilter = other.bandLimitFilter;
    transientFilter = other.transientFilter;
    bandLimitCutoffHz = other.bandLimitCutoffHz;
    nextBandLimitCutoffHz = other.nextBandLimitCutoffHz;
    differenceSums = other.differenceSums;
}

// Marks a hop has taken into account keep them: they describe input the
// output queue was built from. Input marked since is marked again, from the
// detector's state where it began.
void PitchVoice::replaceHistory (const double* latest)
{
    // A new epoch marks the buffers as holding a different stream from the one read before.
    ++streamEpoch;
    std::copy (latest - inputFill, latest, inputBuffer.begin());
    std::copy (latest - analysisFill, latest, analysisBuffer.begin());
    if (! transientMode)
        return;
    // Only the unsettled tail is replaced and rescanned: with inputFill 300 and transientSettled
    // 200, the newest 100 samples go to indices 200 to 299, and marking restarts at 200.
    std::copy (latest - (inputFill - transientSettled), latest, transientBuffer.begin() + transientSettled);
    transientScanned = transientSettled;
    transientFilter.state = settledTransientState.filter;
    fastEnvelope = settledTransientState.fastEnvelope;
    slowEnvelope = settledTransientState.slowEnvelope;
    inTransient = settledTransientState.inTransient;
    markTransients();
}
