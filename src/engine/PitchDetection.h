#pragma once

#include "PublishedValue.h"
#include "SquaredDifferences.h"
#include "VoiceLengths.h"

#include <cstdint>
#include <vector>

// The pitch detector's view of a voice's analysis history.
struct AnalysisView
{
    const double* samples;
    int fill;
    // Samples shifted out before index 0, and the count raised whenever the
    // history is replaced or realigned.
    int64_t shiftedSamples;
    int64_t epoch;
};

// A pitch detection over one window of the analysis history, carried from
// call to call: how far through the lags it got and the state of its
// threshold and minimum search. The window is named by the stream epoch and
// the count of samples shifted out before it, so that a run is finished only
// on the samples it started on.
struct DetectionRun
{
    // Which of the spare normalised-difference buffers it fills.
    int slot = 0;
    int64_t epoch = -1;
    int64_t windowStart = -1;
    int nextLag = 1;
    int endLag = 0;
    double running = 0.0;
    double minimum = 1000000.0;
    int best = 0;
    int accepted = 0;
    bool silent = false;

    bool finished() const { return silent || accepted > 0 || nextLag >= endLag; }
    bool covers (int64_t streamEpoch, int64_t start) const { return epoch == streamEpoch && windowStart == start; }
};

// The YIN-style pitch detector of one voice, with its runs: a detection can
// be begun ahead, in calls before the hop that needs it, and finished there
// to the same bits. The last result is published for the tuner.
//
// Not thread-safe but frequency(), which any thread may read. Nothing
// allocates but prepare().
class PitchDetection
{
public:
    // Allocates unless the lengths are as before.
    void prepare (double sampleRate, const VoiceLengths& lengths);
    void release();
    // Every vector unit gives the same bits; only speed differs.
    void useSums (SquaredDifferenceSums sums) { differenceSums = sums; }
    SquaredDifferenceSums sums() const { return differenceSums; }

    // A whole detection over the window at the history's start; returns the
    // pitch class, 0 = A.
    int detect (const AnalysisView& history);
    // The same for a hop, finishing a run begun ahead on the same window;
    // adds the squared differences it summed to `work`.
    int detectForHop (const AnalysisView& history, int64_t& work);
    // The run over the window windowOffset samples into the history, begun
    // if need be in a slot other than `keep`'s; none while the window is not
    // wholly buffered.
    DetectionRun* ahead (const AnalysisView& history, int windowOffset, const DetectionRun* keep);
    // Goes on with a run up to endLag; splitting a run changes no result.
    void advance (DetectionRun& run, const AnalysisView& history, int endLag);
    // The squared differences a run has left.
    int64_t workLeft (const DetectionRun* run) const;

    // Hz, 0 before the first detection or where none was found. [any thread]
    double frequency() const { return detectedFrequency.load(); }
    // Whether the last detection found a period below the threshold.
    bool voiced() const { return voiced_; }
    // Whether the last detection heard only zeros, or none has run yet: the
    // frequency then names no note.
    bool heardSilence() const { return heardSilence_; }
    // The last detection's normalised differences, maxPeriod of them.
    const double* normalisedDifferences() const { return yinBuffer.data(); }

private:
    DetectionRun* covering (int64_t epoch, int64_t windowStart);
    DetectionRun& spare (const DetectionRun* keep, int64_t epoch);
    void begin (DetectionRun& run, const AnalysisView& history, int windowOffset);
    int finish (DetectionRun& run);
    int detectInSilence();
    int publishPeriod (double period);

    double sampleRate = 0.0;
    int maxLag = 0;
    int maxPeriod = 0;
    int integrationLength = 0;
    std::vector<double> yinBuffer;
    // Two detections: the next hop's may be due soon after the one before.
    DetectionRun runs[2];
    std::vector<double> yinAhead[2];
    SquaredDifferenceSums differenceSums = squaredDifferenceSumsFor (widestVectorUnit());
    PublishedValue detectedFrequency;
    bool voiced_ = false;
    bool heardSilence_ = true;
};
