#pragma once

// Finding a waveform's period by matching it with itself: the normalised
// correlation of a window of samples with the same length a lag later.
// Coarse to fine: the range of lags is scanned a step at a time over every
// few samples, then the best step's neighbourhood at full detail, so that a
// period costs a few window lengths of sums however long it is. Free
// functions with no state; they never allocate.

struct PeriodMatch
{
    // Samples, between samples; and the correlation there, 0 where the
    // range held no peak.
    double period;
    double correlation;
};

// `x` holds at least window + highest + 1 samples. Lags run from `lowest`
// to `highest`; a match at either end is no peak (at the short end the
// waveform is only smooth; at the long end the period lies beyond). Where the best lag matches strongly and a whole fraction of it,
// down to `shortest`, matches nearly as well, the fraction is the period (a
// detector can hear several periods as one).
PeriodMatch matchPeriod (const double* x, int window, int lowest, int highest, int shortest, bool fractions);

// The normalised correlation at one lag over every `stride`-th sample.
double periodCorrelation (const double* x, int window, int lag, int stride);
