#include "PitchDetection.h"

#include "MinimumInterpolation.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double threshold = 0.15;
constexpr double zeroGuard = 1e-20;

// Semitones above the pitch class of 13.75 Hz (0 = A); the 0.3333 offset
// makes a note reach from a third of a semitone below to two thirds above.
int noteOf (double frequency)
{
    if (frequency == 0.0)
        return 0;
    const double semitonesAbove = std::log10 (frequency / 13.75) / std::log10 (2.0) * 12.0 + 0.3333;
    return static_cast<int> (semitonesAbove) % 12;
}
} // namespace

void PitchDetection::prepare (double rate, const VoiceLengths& lengths)
{
    sampleRate = rate;
    maxLag = lengths.maxLag;
    maxPeriod = lengths.maxPeriod;
    integrationLength = lengths.integration;
    for (auto* yin : { &yinBuffer, &yinAhead[0], &yinAhead[1] })
    {
        yin->assign (static_cast<size_t> (maxPeriod), 0.0);
        (*yin)[0] = 1.0;
    }
    runs[1].slot = 1;
    detectedFrequency.store (0.0);
    voiced_ = false;
    heardSilence_ = true;
}

void PitchDetection::release()
{
    maxLag = maxPeriod = integrationLength = 0;
    for (auto* yin : { &yinBuffer, &yinAhead[0], &yinAhead[1] })
        yin->clear();
    detectedFrequency.store (0.0);
    voiced_ = false;
    heardSilence_ = true;
}

int PitchDetection::detect (const AnalysisView& history)
{
    auto& run = runs[0];
    begin (run, history, 0);
    advance (run, history, maxPeriod);
    return finish (run);
}

// What a hop's detection reads is buffered well before the hop, so a run
// begun ahead on the same window is finished rather than repeated.
int PitchDetection::detectForHop (const AnalysisView& history, int64_t& work)
{
    DetectionRun* run = covering (history.epoch, history.shiftedSamples);
    if (run == nullptr)
    {
        run = &spare (nullptr, history.epoch);
        begin (*run, history, 0);
    }
    const int from = run->nextLag;
    advance (*run, history, maxPeriod);
    work += int64_t { run->nextLag - from } * integrationLength;
    const int note = finish (*run);
    run->windowStart = -1;
    return note;
}

DetectionRun* PitchDetection::ahead (const AnalysisView& history, int windowOffset, const DetectionRun* keep)
{
    if (windowOffset + integrationLength + maxPeriod - 1 > history.fill)
        return nullptr;
    if (DetectionRun* run = covering (history.epoch, history.shiftedSamples + windowOffset))
        return run;
    DetectionRun& s = spare (keep, history.epoch);
    begin (s, history, windowOffset);
    return &s;
}

int64_t PitchDetection::workLeft (const DetectionRun* run) const
{
    if (run == nullptr || run->finished())
        return 0;
    return int64_t { run->endLag - run->nextLag } * integrationLength;
}

DetectionRun* PitchDetection::covering (int64_t epoch, int64_t windowStart)
{
    for (auto& run : runs)
        if (run.covers (epoch, windowStart))
            return &run;
    return nullptr;
}

// A slot other than keep's, the one whose window lies furthest back: a run
// further on is the next detection's, begun ahead.
DetectionRun& PitchDetection::spare (const DetectionRun* keep, int64_t epoch)
{
    const auto start = [epoch] (const DetectionRun& run) { return run.epoch == epoch ? run.windowStart : -1; };
    DetectionRun& a = runs[0];
    DetectionRun& b = runs[1];
    if (&a == keep)
        return b;
    if (&b == keep)
        return a;
    return start (a) <= start (b) ? a : b;
}

// windowOffset: where the window starts in the history now.
void PitchDetection::begin (DetectionRun& run, const AnalysisView& history, int windowOffset)
{
    const int slot = run.slot;
    run = DetectionRun {};
    run.slot = slot;
    run.epoch = history.epoch;
    run.windowStart = history.shiftedSamples + windowOffset;
    run.endLag = maxPeriod;
    run.silent = maxPeriod >= 2 && allZero (history.samples + windowOffset, integrationLength + maxPeriod - 1);
}

// The threshold and minimum logic runs lag by lag over sums computed ahead
// in blocks (vectorised across lags); a run taken up again goes on from the
// lag it stopped at, so splitting it changes no result.
void PitchDetection::advance (DetectionRun& run, const AnalysisView& history, int endLag)
{
    endLag = std::min (endLag, run.endLag);
    if (run.finished() || run.nextLag >= endLag)
        return;
    const double* a = history.samples + (run.windowStart - history.shiftedSamples);
    double* yin = yinAhead[run.slot].data();

    visitSquaredDifferenceSums (differenceSums, a, a, integrationLength, run.nextLag, endLag, [&] (int tau, double d) {
        run.nextLag = tau + 1;
        run.running = run.running + d;
        if (run.running == 0.0)
            run.running = zeroGuard;
        yin[tau] = (tau / run.running) * d;

        const int t = tau - 3;
        if (tau >= 5 && yin[t] < threshold && yin[t] < yin[t + 1])
        {
            run.accepted = t;
            return true;
        }
        if (yin[tau] < run.minimum)
        {
            run.minimum = yin[tau];
            run.best = tau;
        }
        return false;
    });
}

// The run's normalised differences become the detector's, where the tuner's
// tests and the interpolation read them.
int PitchDetection::finish (DetectionRun& run)
{
    voiced_ = ! run.silent && run.accepted > 0;
    heardSilence_ = run.silent;
    if (run.silent)
        return detectInSilence();
    std::swap (yinBuffer, yinAhead[run.slot]);
    const int lag = run.accepted > 0 ? run.accepted : run.best;
    return publishPeriod (interpolateMinimum (yinBuffer.data(), static_cast<uint64_t> (maxLag), static_cast<uint64_t> (lag)));
}

// Over a window of zeros every difference is 0, the running sum stays at
// the zero guard and every normalised difference is 0: no lag passes the
// neighbour test and the minimum stays at lag 1. The run's outcome is fixed,
// so it is taken without the sums, to the bit.
int PitchDetection::detectInSilence()
{
    double* yin = yinBuffer.data();
    std::fill (yin + 1, yin + maxPeriod, 0.0);
    return publishPeriod (interpolateMinimum (yin, static_cast<uint64_t> (maxLag), 1));
}

int PitchDetection::publishPeriod (double period)
{
    // A NaN period fails the comparison and gives 0 too.
    const double frequency = period > 0.0 ? sampleRate / period : 0.0;
    detectedFrequency.store (frequency);
    return noteOf (frequency);
}
