#pragma once

#include <cstdint>

// Finding a waveform's period by matching it with itself: the normalised
// correlation of a window of samples with the same length a lag later.
// Coarse to fine: the range of lags is scanned a step at a time over every
// few samples, then the best step's neighbourhood at full detail, so that a
// period costs a few window lengths of sums however long it is. Nothing
// here allocates.

struct PeriodMatch
{
    // Samples, between samples; and the correlation there, 0 where the
    // range held no peak.
    double period;
    double correlation;
};

// One search, a few lags at a time, so that its cost can be spread over
// the samples before its result is needed. `x` holds at least window +
// highest + 1 samples, the same ones at every call. Lags run from `lowest`
// to `highest`; a match at either end is no peak (at the short end the
// waveform is only smooth; at the long end the period lies beyond). Where
// `fractions` and the best lag matches strongly and a whole fraction of it,
// down to `shortest`, matches nearly as well, the fraction is the period (a
// detector can hear several periods as one).
// Plain data: a copy carries on where the original stood.
class PeriodSearch
{
public:
    void begin (int window, int lowest, int highest, int shortest, bool fractions);
    // Matches lags in order until about `products` products have been
    // summed (at least one lag) or the search has ended; returns how many
    // were summed. The result is the same however the work is cut.
    int64_t advance (const double* x, int64_t products);
    bool finished() const { return stage == Stage::Done; }
    PeriodMatch result() const { return found; }

private:
    enum class Stage
    {
        Coarse,
        Fractions,
        Fine,
        Edges,
        Done
    };

    struct Best
    {
        int lag;
        double value;
    };

    int64_t matchOne (const double* x);
    void scan (Stage next, int from, int to, int stride, int scanStep);
    void endScan();
    void endCoarse();
    void nextFraction();
    void startFine();
    void end (double period, double correlation);

    int window = 1;
    int lowest = 0;
    int highest = 0;
    int shortest = 0;
    bool fractions = false;
    int coarseStride = 1;
    int fineStride = 1;
    int step = 1;

    Stage stage = Stage::Done;
    // The scan under way: its next lag, last lag, stride and step, and the
    // best match so far.
    int lag = 0;
    int last = 0;
    int stride = 1;
    int scanStep = 1;
    Best best { 0, -2.0 };
    // The window's power over every coarseStride-th and fineStride-th
    // sample, -1 until summed.
    double coarsePower = -1.0;
    double finePower = -1.0;
    Best coarse { 0, -2.0 };
    int parts = 0;
    int around = 0;
    double before = 0.0;
    PeriodMatch found { 0.0, 0.0 };
};

// A whole search at once.
PeriodMatch matchPeriod (const double* x, int window, int lowest, int highest, int shortest, bool fractions);

// The normalised correlation at one lag over every `stride`-th sample.
double periodCorrelation (const double* x, int window, int lag, int stride);
