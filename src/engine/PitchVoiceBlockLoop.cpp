#include "PitchVoice.h"

#include "RatioTables.h"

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

int truncated (double value)
{
    return static_cast<int> (value);
}
} // namespace

void PitchVoice::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    detectionCounter = 0;
    leadLength = truncated (sampleRate * 0.0035);
    crossfadeLength = truncated (sampleRate * 0.0025);
    segmentLength = leadLength + crossfadeLength;
    maxLag = truncated (sampleRate * 0.019);
    analysisWindow = truncated (sampleRate * 0.038);
    maxPeriod = truncated (analysisWindow * 0.5);
    integrationLength = truncated (maxPeriod * 0.55);
    detectionInterval = truncated (sampleRate * 0.008);

    // assign() keeps the capacity, so preparing again at the same rate on the
    // audio thread does not allocate.
    analysisBuffer.assign (static_cast<size_t> (4 * analysisWindow), 0.0);

    transientMode = true;
    transientFilter.configure (sampleRate);
    resetTransientDetector();

    inputFill = 0;
    outputFill = 0;
    retune();

    segment.assign (static_cast<size_t> (segmentLength + 1), 0.0);
    spliceOffset = 0;

    const auto streamCapacity = static_cast<size_t> (4 * segmentLength + 2 * maxLag);
    outputQueue.assign (streamCapacity, 0.0);
    inputBuffer.assign (streamCapacity, 0.0);
    transientBuffer.assign (streamCapacity, 0.0);

    detectedFrequency.store (0.0);

    yinBuffer.assign (static_cast<size_t> (maxPeriod), 0.0);
    yinBuffer[0] = 1.0;

    pendingAlignment = true;
}

void PitchVoice::retune()
{
    if (ratioMode == RatioMode::Fixed)
    {
        ratio = fixedRatio (semitones);
        applyDetune();
    }
    else
    {
        updateRatio (0);
    }

    bandLimitFilter.configure (sampleRate, bandLimitCutoff());

    pendingAlignment = true;
    inputFill = 0;
    outputFill = 0;
    transientScanned = 0;
}

void PitchVoice::process (const double* input, double* output, int numSamples)
{
    // At least one pass, so that a call without samples still aligns.
    int done = 0;
    do
    {
        const int capacity = static_cast<int> (inputBuffer.size());
        const int chunk = std::min (numSamples - done, capacity - inputFill);
        const int drop = pendingAlignment ? alignBuffers (chunk) : 0;

        appendInput (input + done, chunk);
        while (inputFill >= hopThreshold)
            runHop (drop);
        readOutput (output + done, chunk);

        done += chunk;
    } while (done < numSamples);
}

// Pretends that enough input preceded the chunk for exactly one hop to end
// with it; returns how much of that hop's output to discard so that the
// chunk is answered with the most recent samples.
int PitchVoice::alignBuffers (int chunk)
{
    inputFill = std::max (0, hopThreshold - chunk);
    analysisFill = std::max (0, analysisWindow - chunk);
    detectionCounter = 0;
    pendingAlignment = false;
    return std::max (0, outputHop - chunk);
}

void PitchVoice::appendInput (const double* input, int chunk)
{
    std::copy (input, input + chunk, inputBuffer.begin() + inputFill);
    if (transientMode)
        std::copy (input, input + chunk, transientBuffer.begin() + inputFill);
    std::copy (input, input + chunk, analysisBuffer.begin() + analysisFill);
    inputFill += chunk;
    analysisFill += chunk;
}

void PitchVoice::runHop (int drop)
{
    // The detector may change outputHop; the rest of the hop uses the new one.
    detectionCounter += outputHop;
    if (detectionCounter >= detectionInterval)
    {
        detectionCounter -= detectionInterval;
        updateRatio (detectPitch());
    }

    shiftDown (analysisBuffer, analysisFill, outputHop);
    analysisFill = std::max (0, analysisFill - outputHop);

    if (transientMode)
        markTransients();

    const int consumed = buildSegment();
    shiftDown (inputBuffer, inputFill, consumed);
    if (transientMode)
        shiftDown (transientBuffer, inputFill, consumed);
    inputFill -= consumed;
    if (transientMode)
        transientScanned = inputFill;

    resampleSegment();
    outputFill += outputHop;

    // A detector run in the aligning hop can shorten outputHop below the
    // planned drop; never discard more than is queued.
    const int dropped = std::min (drop, outputFill);
    shiftDown (outputQueue, outputFill, dropped);
    outputFill -= dropped;
}

void PitchVoice::readOutput (double* output, int chunk)
{
    const int available = std::min (outputFill, chunk);
    std::copy (outputQueue.begin(), outputQueue.begin() + available, output);
    std::fill (output + available, output + chunk, 0.0);
    shiftDown (outputQueue, outputFill, available);
    outputFill -= available;
}
