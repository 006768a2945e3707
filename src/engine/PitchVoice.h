#pragma once

#include "../filters/BandLimitLowPass.h"
#include "../filters/TransientHighPass.h"
#include "HopWorkAhead.h"
#include "RatioMode.h"
#include "SquaredDifferences.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

// The transient detector's running state at one point of the input.
struct TransientState
{
    ChainState<1> filter;
    double fastEnvelope = 0.0;
    double slowEnvelope = 0.0;
    bool inTransient = false;
};

inline bool sameBits (const TransientState& a, const TransientState& b)
{
    return std::memcmp (&a.filter, &b.filter, sizeof a.filter) == 0
        && std::memcmp (&a.fastEnvelope, &b.fastEnvelope, sizeof (double)) == 0
        && std::memcmp (&a.slowEnvelope, &b.slowEnvelope, sizeof (double)) == 0 && a.inTransient == b.inTransient;
}

// The two states the transient detector alternates between in silence,
// once it has settled there.
struct SilentCycle
{
    bool known = false;
    TransientState states[2];
};

// Shifts the pitch of one channel: buffers input, and per hop detects the
// pitch, splices a waveform-matched segment, band-limits and resamples it.
// Every call returns as many samples as it was given, voiceLatency samples
// late and without gaps once aligned.
class PitchVoice
{
public:
    void prepare (double sampleRate);
    void retune();
    void process (const double* input, double* output, int numSamples);

    // For a voice already sounding: takes the current settings at the next
    // hop without touching the streams, as a detector run changes the ratio;
    // a new band-limit design fades in over that hop's segment.
    void retuneSeamlessly();
    // Switching the fix on gives the detector the buffered input to scan.
    void setTransientMode (bool on);
    // Back to silence at the same rate, as after prepare, keeping the
    // settings, the keyboard value and the transient mode.
    void reset();
    // Takes over everything another voice at the same rate holds, without
    // allocating: both then answer the same input alike.
    void copyStreamFrom (const PitchVoice& other);
    // Puts another channel's input into the buffered history: `latest` points
    // one past the newest sample of a history at least as long as the analysis
    // buffer.
    void replaceHistory (const double* latest);
    // Samples from the next call's start until the first output built from
    // input that arrives or was replaced after now.
    int queuedOutputSpan() const { return silenceDue + outputFill; }
    // Whether the voice has produced anything since it was prepared or reset.
    bool sounding() const { return running && ! pendingAlignment; }

    // Steps of one hop, public so that each can be exercised on its own.
    int detectPitch();
    void updateRatio (int note);
    void applyDetune();
    int buildSegment();
    int32_t findSpliceOffset (int32_t previousOffset) const;
    void resampleSegment();
    void markTransients();
    std::optional<int32_t> transientSpliceOffset();
    double bandLimitCutoff() const;
    TransientState transientState() const;

    // Lengths fixed by prepare, from the sample rate.
    int leadLength = 0;
    int crossfadeLength = 0;
    int segmentLength = 0;
    int maxLag = 0;
    int analysisWindow = 0;
    int maxPeriod = 0;
    int integrationLength = 0;
    int detectionInterval = 0;

    // Derived from the ratio every time it is set.
    int32_t outputHop = 0;
    int32_t hopThreshold = 0;
    double readStep = 1.0;

    // Off, each hop spans a whole number of output samples and reads its
    // segment at segmentLength / outputHop, a little above the ratio. On,
    // each hop reads at the ratio itself from readPhase, where the previous
    // hop's read left off, so the hops average segmentLength / ratio.
    bool fractionalHop = false;
    double readPhase = 0.0;
    // Takes effect at the next hop; off, the next hop reads from the
    // segment's start again.
    void setFractionalHop (bool on);
    void planHop();
    void planFractionalHop();
    void advanceReadPhase();
    // With fractional hops the splice lands between samples too: each
    // segment starts spliceFraction past spliceOffset.
    double spliceFraction = 0.0;
    void landSplice (int32_t best, bool byTransient);
    double spliceVertex (int32_t best) const;
    // Candidates run from the first up to spliceCandidates(), exclusive. A
    // splice landing between samples is read by a cubic, which needs a
    // sample either side of the run, and its vertex needs the neighbours'
    // differences: with fractional hops the outermost candidates are left out.
    int firstSpliceCandidate() const { return fractionalHop ? 2 : 1; }
    int spliceCandidates() const { return fractionalHop ? maxLag - 2 : maxLag; }

    // Oldest sample at index 0; shifted down after use, never resized outside prepare.
    std::vector<double> segment;
    std::vector<double> inputBuffer;
    std::vector<double> transientBuffer;
    std::vector<double> outputQueue;
    std::vector<double> analysisBuffer;
    std::vector<double> yinBuffer;
    int inputFill = 0;
    // Input is turned into transient marks as it arrives, up to
    // transientScanned; the hop consumes marks up to transientSettled.
    int transientScanned = 0;
    int transientSettled = 0;
    int outputFill = 0;
    int analysisFill = 0;

    double sampleRate = 0.0;
    double ratio = 1.0;
    RatioMode ratioMode = RatioMode::Fixed;
    int harmonyRow = -1;
    int keyOffset = 0;
    int semitones = -1;
    double detune = 0.0;
    double keyboardValue = 0.0;

    // Samples shifted out of the input and analysis buffers so far, and a
    // count raised whenever buffered input is replaced or realigned: together
    // they say which stretch of the input a buffered sample holds.
    int64_t shiftedSamples = 0;
    int64_t streamEpoch = 0;
    // Work for a coming hop done ahead, in calls without a hop, on input
    // already buffered; used only where it covered the same stretch.
    // Two detections: the next hop's may be due soon after the one before.
    DetectionRun detectionRuns[2];
    std::vector<double> yinAhead[2];
    SpliceSearchRun spliceAhead;
    // Squared differences the hops of the current call summed.
    int64_t workAtHops = 0;

    int32_t spliceOffset = 0;
    int32_t detectionCounter = 0;
    // The detector's last note, which a seamless retune sets the ratio for.
    int lastNote = 0;
    bool pendingAlignment = false;

    // False at rates the voice cannot run at: it then passes its input through.
    bool running = false;
    // voiceLatency at the prepared rate, and how many samples of it the output
    // still has to answer with silence before the queue.
    int latency = 0;
    int silenceDue = 0;

    // Read by the tuner on the message thread.
    std::atomic<double> detectedFrequency { 0.0 };

    // Each pair is { g, 1 - g } of a one-pole smoother.
    bool transientMode = false;
    double fastEnvelope = 0.0;
    double slowEnvelope = 0.0;
    bool inTransient = false;
    // The detector's state at transientSettled, to mark replaced input again.
    TransientState settledTransientState;
    // Where the newest 1.0 mark lies in the input, in shiftedSamples' count:
    // no mark at or above a hop's scan range means no scan.
    int64_t newestMark = -1;
    SilentCycle silentCycle;
    double attackCoefficients[2] {};
    double holdCoefficients[2] {};
    double slowCoefficients[2] {};

    BandLimitLowPass bandLimitFilter;
    TransientHighPass transientFilter;
    // The cutoff the band-limit filter is designed for, and the one the next
    // hop fades to.
    double bandLimitCutoffHz = 0.0;
    double nextBandLimitCutoffHz = 0.0;
    // The segment through the outgoing design while a new one fades in.
    std::vector<double> fadingSegment;

    // The detector's and the splice search's sums, on the widest vector unit
    // by default; every unit gives the same bits, so only speed differs.
    SquaredDifferenceSums differenceSums = squaredDifferenceSumsFor (widestVectorUnit());

private:
    int alignBuffers (int chunk);
    int alignmentChunkLimit() const;
    void setRatioForSettings (int note);
    void bandLimitSegment();
    void fadeToNextBandLimit();
    void appendInput (const double* input, int chunk);
    void runHop (int drop);
    void readOutput (double* output, int chunk);
    void prepareStopped();
    void resetTransientDetector();
    int detectInSilence();
    int publishPeriod (double period);

    // Work ahead for the next hop, spread over the calls before it.
    void workAhead (int chunk, int hopsRun);
    SpliceSearchRun* spliceSearchAhead();
    int64_t continueSpliceSearchAhead (SpliceSearchRun& run, int64_t work);
    void beginDetection (DetectionRun& run, int windowOffset);
    void continueDetection (DetectionRun& run, int endLag);
    int finishDetection (DetectionRun& run);
    DetectionRun* detectionCovering (int64_t windowStart);
    DetectionRun& spareDetection (const DetectionRun* keep);
    DetectionRun* detectionAhead (int windowOffset, const DetectionRun* keep);
    int detectForHop();
    void beginSpliceSearch();
    void continueSpliceSearch (int endCandidate);
    int32_t spliceOffsetForHop();
    double followEnvelopes (TransientState& s, double filtered) const;
    bool skipSilence (int count);
    void learnSilentCycle();
    void settleTransientScan();
};
