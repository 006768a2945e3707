/*
 * Implements a voice's three buffers, each holding its oldest sample at index 0. allocate sizes
 * them and restart zeroes them. Each chunk is appended to both input and analysis buffers. Hops
 * consume from the front of those and write at the queue's end. readOutput answers each chunk with
 * the pending silence first and then queued output. received, returned and shiftedSamples keep
 * positions meaningful across shifts, and epoch rises whenever buffered content stops matching
 * them.
 */
#include "VoiceStreams.h"

#include <algorithm>

void shiftDown (std::vector<double>& buffer, int fill, int count)
{
    // With nothing left above count there is nothing to move.
    if (fill <= count)
        return;
    std::copy (buffer.begin() + count, buffer.begin() + fill, buffer.begin());
}

// Before a chunk is answered the queue holds only output due after the
// previous chunk, and a hop runs at least hopThreshold - outputHop samples
// before its last output is due: less than the chunk plus the latency.
void VoiceStreams::allocate (const VoiceLengths& lengths, int latency)
{
    const auto streamCapacity = static_cast<size_t> (4 * lengths.segment + 2 * lengths.maxLag);
    analysisBuffer.assign (static_cast<size_t> (4 * lengths.analysisWindow), 0.0);
    outputQueue.assign (streamCapacity + static_cast<size_t> (latency), 0.0);
    inputBuffer.assign (streamCapacity, 0.0);
    restart();
}

void VoiceStreams::release()
{
    for (auto* buffer : { &inputBuffer, &analysisBuffer, &outputQueue })
        buffer->clear();
    restart();
}

void VoiceStreams::restart()
{
    for (auto* buffer : { &inputBuffer, &analysisBuffer, &outputQueue })
        std::fill (buffer->begin(), buffer->end(), 0.0);
    inputFill_ = analysisFill_ = outputFill_ = silenceDue_ = 0;
    received_ = returned_ = 0;
}

void VoiceStreams::empty()
{
    inputFill_ = 0;
    outputFill_ = 0;
}

void VoiceStreams::align (int chunk, int hopThreshold, int analysisWindow, int latency)
{
    // For example, hopThreshold 100, chunk 30 and latency 500 give inputFill 70, so the chunk
    // completes exactly one hop, and silenceDue 430. A chunk of 100 or more leaves the fill at 0.
    inputFill_ = std::max (0, hopThreshold - chunk);
    analysisFill_ = std::max (0, analysisWindow - chunk);
    // The prefilled samples are not received input, so earlier positions no longer describe them.
    ++epoch_;
    silenceDue_ = latency - inputFill_;
}

void VoiceStreams::append (const double* input, int chunk)
{
    std::copy (input, input + chunk, inputBuffer.begin() + inputFill_);
    std::copy (input, input + chunk, analysisBuffer.begin() + analysisFill_);
    inputFill_ += chunk;
    analysisFill_ += chunk;
    received_ += chunk;
}

void VoiceStreams::consumeAnalysis (int count)
{
    // Never short in practice; if it were, the buffer would not shift as
    // the count assumes.
    if (analysisFill_ < count)
        ++epoch_;
    shiftDown (analysisBuffer, analysisFill_, count);
    analysisFill_ = std::max (0, analysisFill_ - count);
}

void VoiceStreams::consumeInput (int count)
{
    shiftDown (inputBuffer, inputFill_, count);
    // Unlike the analysis fill, this is not clamped, so count must not exceed inputFill.
    inputFill_ -= count;
    shiftedSamples_ += count;
}

int VoiceStreams::dropQueued (int count)
{
    const int dropped = std::min (count, outputFill_);
    shiftDown (outputQueue, outputFill_, dropped);
    outputFill_ -= dropped;
    // Turning the dropped samples into silence due leaves every remaining queued sample due at the
    // same output position.
    silenceDue_ += dropped;
    return dropped;
}

void VoiceStreams::readOutput (double* output, int chunk)
{
    returned_ += chunk;
    // For example, silenceDue 5, chunk 8 and outputFill 2 give 5 zeros, 2 queued samples, then 1
    // zero.
    const int silence = std::min (silenceDue_, chunk);
    std::fill (output, output + silence, 0.0);
    silenceDue_ -= silence;
    output += silence;
    chunk -= silence;

    const int available = std::min (outputFill_, chunk);
    std::copy (outputQueue.begin(), outputQueue.begin() + available, output);
    std::fill (output + available, output + chunk, 0.0);
    shiftDown (outputQueue, outputFill_, available);
    outputFill_ -= available;
}

void VoiceStreams::replaceHistory (const double* latest)
{
    ++epoch_;
    // Fill counts stay as they were, so positions keep their meaning while content changes.
    std::copy (latest - inputFill_, latest, inputBuffer.begin());
    std::copy (latest - analysisFill_, latest, analysisBuffer.begin());
}
