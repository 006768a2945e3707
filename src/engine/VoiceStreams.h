#pragma once

#include "VoiceLengths.h"

#include <cstdint>
#include <vector>

// Where a voice's samples wait: the input not yet consumed by a hop, the
// pitch detector's history of it, and the output queue. Every buffer keeps
// its oldest sample at index 0 and is shifted down after use; none is
// resized outside allocate().
//
// Positions: the input sample at buffer index i is the received() - fill + i
// th sample given to the voice, counting from 0 (negative: the silence
// pretended before the first, see align()). The queued output sample at
// index j is due as the returned() + silenceDue() + j th sample returned.
//
// Not thread-safe: owned by one voice, used on its thread.
class VoiceStreams
{
public:
    // Allocates.
    void allocate (const VoiceLengths& lengths, int latency);
    // Frees everything: a voice that does not run holds nothing.
    void release();
    // Back to zeros and empty, counting from 0 again; no allocation.
    void restart();
    // Forgets the buffered input and the queued output, as a retune does.
    void empty();

    // Pretends that enough input preceded the next chunk for exactly one hop
    // of hopThreshold to end with it; the pre-filled samples are already
    // inputFill samples late when it arrives, and silence makes up the rest
    // of the latency.
    void align (int chunk, int hopThreshold, int analysisWindow, int latency);
    void append (const double* input, int chunk);
    // The detector's history moves on by a hop.
    void consumeAnalysis (int count);
    // A hop consumed `count` samples of input.
    void consumeInput (int count);
    // Where a hop writes its output: the end of the queue.
    double* queueEnd() { return outputQueue.data() + outputFill_; }
    void commitQueued (int count) { outputFill_ += count; }
    // Discards up to `count` samples from the front of the queue, answering
    // them with silence instead; returns how many.
    int dropQueued (int count);
    // Answers a chunk: the silence due, then the queue, then zeros should it
    // ever run short.
    void readOutput (double* output, int chunk);
    // Puts another channel's input into the buffered history: `latest` points
    // one past the newest sample of a history at least as long as the
    // analysis buffer. Raises the epoch.
    void replaceHistory (const double* latest);

    const double* input() const { return inputBuffer.data(); }
    int inputFill() const { return inputFill_; }
    int capacity() const { return static_cast<int> (inputBuffer.size()); }
    const double* analysis() const { return analysisBuffer.data(); }
    int analysisFill() const { return analysisFill_; }
    int analysisCapacity() const { return static_cast<int> (analysisBuffer.size()); }
    int outputFill() const { return outputFill_; }
    int queueCapacity() const { return static_cast<int> (outputQueue.size()); }
    int silenceDue() const { return silenceDue_; }
    // Samples shifted out of the input buffer so far, and a count raised
    // whenever buffered input is replaced or realigned: together they say
    // which stretch of the input a buffered sample holds.
    int64_t shiftedSamples() const { return shiftedSamples_; }
    int64_t epoch() const { return epoch_; }
    int64_t received() const { return received_; }
    int64_t returned() const { return returned_; }

private:
    std::vector<double> inputBuffer;
    std::vector<double> analysisBuffer;
    std::vector<double> outputQueue;
    int inputFill_ = 0;
    int analysisFill_ = 0;
    int outputFill_ = 0;
    int silenceDue_ = 0;
    int64_t shiftedSamples_ = 0;
    int64_t epoch_ = 0;
    int64_t received_ = 0;
    int64_t returned_ = 0;
};

// Moves entries [count, fill) down to index 0. Entries at and above the new
// fill count keep what they held: the detector reads past its fill count,
// so they are observable and must not be cleared.
void shiftDown (std::vector<double>& buffer, int fill, int count);
