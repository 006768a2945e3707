#pragma once

#include "HopPlan.h"
#include "PitchDetection.h"
#include "SegmentReader.h"
#include "SourceMap.h"
#include "SpliceSearch.h"
#include "TransientMarker.h"
#include "VoiceLengths.h"
#include "VoiceSettings.h"
#include "VoiceStreams.h"

#include <algorithm>
#include <cstdint>

// Shifts the pitch of one channel: buffers input, and per hop detects the
// pitch, splices a waveform-matched segment, band-limits and resamples it.
// Every call returns as many samples as it was given, latency() samples late
// and without gaps once aligned.
//
// Threads. prepare() is the only method that allocates, and runs on the
// message thread while no block is processed. process(), retune(),
// takeOver() and reset() run on the audio thread, or on any thread while no
// block is processed; they never allocate, lock or wait. detectedFrequency()
// and latency() may be read from any thread at any time; everything else
// belongs to the thread that processes.
//
// Parts: the streams (input, detector history, output queue), the pitch
// detection, the hop plan (ratio to hop lengths), the transient marker, the
// splice search and the segment reader; each hop records where its output
// came from in the source map. Taking over another voice is assignment of
// them all.
class PitchVoice
{
public:
    // [message] Allocates every buffer for the rate and starts from silence.
    // The voice holds its ratio to at least lowestRatio, which fixes its
    // longest hop and its latency. At rates at which it cannot run it passes
    // its input through.
    void prepare (double sampleRate, double lowestRatio);
    // [audio] Back to silence at the same rate, keeping the settings and the
    // transient mode; the transient detector's filter starts from rest.
    void reset();
    // [audio] Takes new settings, reaching as far into the streams as `how` says.
    void retune (const VoiceSettings& settings, Retuning how);
    // [audio] Returns numSamples samples for numSamples of input.
    void process (const double* input, double* output, int numSamples);
    // [audio] Takes over everything another voice prepared at the same rate
    // holds, without allocating, with another channel's input history in
    // place of its: `latest` points one past the newest sample of a history
    // at least historyLength() long. Both then answer the same input alike.
    void takeOver (const PitchVoice& other, const double* latest);

    // [any] How many samples the output lags the input once aligned.
    int latency() const { return latency_; }
    // [any] Hz of the last pitch detection, 0 before the first or where none
    // was found; read by the tuner.
    double detectedFrequency() const { return detection.frequency(); }
    // [audio] Whether the last detection heard silence (or none has run).
    bool heardSilence() const { return detection.heardSilence(); }
    // [any, while stopped] The input history a channel must keep for takeOver.
    int historyLength() const;
    // [any, while stopped] Picks the vector unit for the detector's and the
    // splice search's sums; every unit gives the same bits.
    void useVectorUnit (VectorUnit unit);

    // [audio] Where each output sample came from: every sample returned by
    // the latest call, for calls of up to mappedCallLength() samples.
    const SourceMap& sources() const { return sourceMap; }
    // [any] At least 8192 samples, and longer than the latency, so that
    // cutting calls to it leaves the first call's alignment as it was.
    int mappedCallLength() const { return std::max (8192, latency_ + 1); }
    // [audio] Input samples given since the voice was prepared or reset:
    // the count the source map's input positions are in.
    int64_t inputReceived() const { return streams.received(); }
    // [audio] What the voice was last handed.
    const VoiceSettings& currentSettings() const { return settings; }
    // [audio] The ratio the next hop shifts by.
    double ratio() const { return plan.ratio(); }
    // [audio] Whether the voice has produced anything since it was prepared or reset.
    bool sounding() const { return running && ! pendingAlignment; }
    // [audio] Samples from the next call's start until the first output built
    // from input that arrives or was replaced after now.
    int queuedOutputSpan() const { return streams.silenceDue() + streams.outputFill(); }

private:
    void startFromSilence();
    void restartStreams();
    void setRatioFor (int note);
    int alignmentChunkLimit() const;
    int align (int chunk);
    void appendInput (const double* input, int chunk);
    void runHop (int drop);
    SplicePoint chooseSplice();
    void recordSource (SplicePoint from, SplicePoint to, int64_t dueAt);
    SpliceInput spliceInput() const;
    AnalysisView analysisView() const;
    void workAhead (int chunk, int hopsRun);

    double sampleRate = 0.0;
    double lowestRatio = 1.0;
    VoiceLengths lengths;
    // False at rates the voice cannot run at: it then passes its input through.
    bool running = false;
    int latency_ = 0;
    bool pendingAlignment = false;
    VoiceSettings settings;

    VoiceStreams streams;
    PitchDetection detection;
    HopPlan plan;
    TransientMarker transients;
    SpliceSearch splices;
    SegmentReader reader;
    SourceMap sourceMap;

    // Grows by outputHop per hop; each detection takes detectionInterval off.
    int32_t detectionCounter = 0;
    // The detector's last note, which a seamless retune sets the ratio for.
    int lastNote = 0;
    // Squared differences the hops of the current call summed.
    int64_t workAtHops = 0;
};
