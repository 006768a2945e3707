#include "PitchVoice.h"

#include "RatioTables.h"
#include "VoiceLatency.h"
#include "VoiceLengths.h"

#include <algorithm>

namespace
{
// Moves entries [count, fill) down to index 0. Entries at and above the new
// fill count keep what they held: the detector reads past its fill count,
// so they are observable and must not be cleared.
void shiftDown (std::vector<double>& buffer, int fill, int count)
{
    if (fill <= count)
        return;
    std::copy (buffer.begin() + count, buffer.begin() + fill, buffer.begin());
}
} // namespace

void PitchVoice::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    if (! voiceRunsAt (sampleRate))
    {
        prepareStopped();
        return;
    }
    running = true;
    latency = voiceLatency (sampleRate);
    detectionCounter = 0;
    lastNote = 0;
    const VoiceLengths lengths = voiceLengthsAt (sampleRate);
    leadLength = lengths.lead;
    crossfadeLength = lengths.crossfade;
    segmentLength = lengths.segment;
    maxLag = lengths.maxLag;
    analysisWindow = lengths.analysisWindow;
    maxPeriod = lengths.maxPeriod;
    integrationLength = lengths.integration;
    detectionInterval = lengths.detectionInterval;

    // assign() keeps the capacity, so preparing again at the same rate on the
    // audio thread does not allocate.
    analysisBuffer.assign (static_cast<size_t> (4 * analysisWindow), 0.0);

    transientMode = true;
    transientFilter.configure (sampleRate);
    resetTransientDetector();
    silentCycle.known = false;

    inputFill = 0;
    outputFill = 0;
    retune();

    segment.assign (static_cast<size_t> (segmentLength + 1), 0.0);
    fadingSegment.assign (static_cast<size_t> (segmentLength), 0.0);
    spliceOffset = 0;
    spliceFraction = 0.0;

    // Before a chunk is answered the queue holds only output due after the
    // previous chunk, and a hop runs at least hopThreshold - outputHop samples
    // before its last output is due: less than the chunk plus the latency.
    const auto streamCapacity = static_cast<size_t> (4 * segmentLength + 2 * maxLag);
    outputQueue.assign (streamCapacity + static_cast<size_t> (latency), 0.0);
    inputBuffer.assign (streamCapacity, 0.0);
    transientBuffer.assign (streamCapacity, 0.0);

    detectedFrequency.store (0.0);

    for (auto* yin : { &yinBuffer, &yinAhead[0], &yinAhead[1] })
    {
        yin->assign (static_cast<size_t> (maxPeriod), 0.0);
        (*yin)[0] = 1.0;
    }
    detectionRuns[1].slot = 1;

    pendingAlignment = true;
}

// Lengths and buffers empty, so nothing can index them; process passes the
// input through.
void PitchVoice::prepareStopped()
{
    running = false;
    latency = 0;
    silenceDue = 0;
    leadLength = crossfadeLength = segmentLength = maxLag = 0;
    analysisWindow = maxPeriod = integrationLength = detectionInterval = 0;
    for (auto* buffer : { &segment, &inputBuffer, &transientBuffer, &outputQueue, &analysisBuffer, &yinBuffer,
                          &yinAhead[0], &yinAhead[1] })
        buffer->clear();
    inputFill = transientScanned = transientSettled = outputFill = analysisFill = 0;
    detectedFrequency.store (0.0);
    pendingAlignment = false;
}

void PitchVoice::retune()
{
    if (! running)
        return;

    setRatioForSettings (0);

    // The old running state under new coefficients can ring up to many times
    // full scale when retunes follow each other closely; the sample streams
    // restart here anyway, so the filter restarts from rest with them.
    bandLimitCutoffHz = nextBandLimitCutoffHz = bandLimitCutoff();
    bandLimitFilter.configure (sampleRate, bandLimitCutoffHz);
    bandLimitFilter.state = {};

    pendingAlignment = true;
    inputFill = 0;
    outputFill = 0;
    transientScanned = 0;
    settleTransientScan();
}

void PitchVoice::process (const double* input, double* output, int numSamples)
{
    if (! running)
    {
        std::copy (input, input + numSamples, output);
        return;
    }

    // At least one pass, so that a call without samples still aligns.
    int done = 0;
    int hops = 0;
    workAtHops = 0;
    do
    {
        const int capacity = static_cast<int> (inputBuffer.size());
        const int room = pendingAlignment ? alignmentChunkLimit() : capacity - inputFill;
        const int chunk = std::min (numSamples - done, room);
        const int drop = pendingAlignment ? alignBuffers (chunk) : 0;

        appendInput (input + done, chunk);
        for (; inputFill >= hopThreshold; ++hops)
            runHop (drop);
        readOutput (output + done, chunk);

        done += chunk;
    } while (done < numSamples);

    workAhead (numSamples, hops);
}

// Pretends that enough input preceded the chunk for exactly one hop to end
// with it; returns how much of that hop's output to discard, its part that
// lies furthest back. The pre-filled samples are already inputFill samples
// late when the chunk arrives; silence makes up the rest of the latency, and
// grows by whatever the hop discards.
int PitchVoice::alignBuffers (int chunk)
{
    inputFill = std::max (0, hopThreshold - chunk);
    analysisFill = std::max (0, analysisWindow - chunk);
    ++streamEpoch;
    detectionCounter = 0;
    pendingAlignment = false;
    spliceFraction = 0.0;
    silenceDue = latency - inputFill;
    return std::max (0, outputHop - chunk);
}

// The aligning chunk must leave enough of the pre-filled silence for the
// first hop's whole search: its continuation and its first candidate then
// compare silence with silence, the splice lands one sample on, and the
// output lags by exactly the latency. A longer chunk would let the search
// land anywhere in its input and shorten the delay by as much, so the rest
// of a long first block is taken as ordinary chunks.
int PitchVoice::alignmentChunkLimit() const
{
    return std::max (1, hopThreshold - std::max (segmentLength, outputHop + 1));
}

void PitchVoice::appendInput (const double* input, int chunk)
{
    std::copy (input, input + chunk, inputBuffer.begin() + inputFill);
    if (transientMode)
        std::copy (input, input + chunk, transientBuffer.begin() + inputFill);
    std::copy (input, input + chunk, analysisBuffer.begin() + analysisFill);
    inputFill += chunk;
    analysisFill += chunk;
    if (transientMode)
        markTransients();
}

void PitchVoice::runHop (int drop)
{
    // The detector may change outputHop; the rest of the hop uses the new one.
    detectionCounter += outputHop;
    if (detectionCounter >= detectionInterval)
    {
        detectionCounter -= detectionInterval;
        lastNote = detectForHop();
        updateRatio (lastNote);
    }

    // Never short in practice; if it were, the buffer would not shift as
    // the count assumes.
    if (analysisFill < outputHop)
        ++streamEpoch;
    shiftDown (analysisBuffer, analysisFill, outputHop);
    analysisFill = std::max (0, analysisFill - outputHop);

    // The input and analysis buffers shift alike: the segment consumes one
    // output hop of input.
    const int consumed = buildSegment();
    shiftDown (inputBuffer, inputFill, consumed);
    if (transientMode)
        shiftDown (transientBuffer, inputFill, consumed);
    inputFill -= consumed;
    shiftedSamples += consumed;
    if (transientMode)
    {
        transientScanned = inputFill;
        settleTransientScan();
    }

    resampleSegment();
    outputFill += outputHop;
    if (fractionalHop)
        advanceReadPhase();

    // A detector run in the aligning hop can shorten outputHop below the
    // planned drop; never discard more than is queued.
    const int dropped = std::min (drop, outputFill);
    shiftDown (outputQueue, outputFill, dropped);
    outputFill -= dropped;
    silenceDue += dropped;
}

// The latency covers every hop's timing, so after the silence the queue never
// runs short; should it ever, the rest of the chunk is zeros.
void PitchVoice::readOutput (double* output, int chunk)
{
    const int silence = std::min (silenceDue, chunk);
    std::fill (output, output + silence, 0.0);
    silenceDue -= silence;
    output += silence;
    chunk -= silence;

    const int available = std::min (outputFill, chunk);
    std::copy (outputQueue.begin(), outputQueue.begin() + available, output);
    std::fill (output + available, output + chunk, 0.0);
    shiftDown (outputQueue, outputFill, available);
    outputFill -= available;
}
