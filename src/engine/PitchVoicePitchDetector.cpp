#include "PitchVoice.h"

#include "MinimumInterpolation.h"
#include "SquaredDifferences.h"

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

// The threshold and minimum logic runs lag by lag over sums computed ahead
// in blocks (vectorised across lags).
int PitchVoice::detectPitch()
{
    const double* a = analysisBuffer.data();
    double* yin = yinBuffer.data();
    const auto lagCount = static_cast<uint64_t> (maxLag);
    if (maxPeriod >= 2 && allZero (a, integrationLength + maxPeriod - 1))
        return detectInSilence();

    double running = 0.0;
    double minimum = 1000000.0;
    int best = 0;
    int accepted = 0;

    visitSquaredDifferenceSums (differenceSums, a, a, integrationLength, 1, maxPeriod, [&] (int tau, double d) {
        running = running + d;
        if (running == 0.0)
            running = zeroGuard;
        yin[tau] = (tau / running) * d;

        const int t = tau - 3;
        if (tau >= 5 && yin[t] < threshold && yin[t] < yin[t + 1])
        {
            accepted = t;
            return true;
        }
        if (yin[tau] < minimum)
        {
            minimum = yin[tau];
            best = tau;
        }
        return false;
    });

    const int lag = accepted > 0 ? accepted : best;
    return publishPeriod (interpolateMinimum (yin, lagCount, static_cast<uint64_t> (lag)));
}

// Over a window of zeros every difference is 0, the running sum stays at
// the zero guard and every normalised difference is 0: no lag passes the
// neighbour test and the minimum stays at lag 1. The run's outcome is fixed,
// so it is taken without the sums, to the bit.
int PitchVoice::detectInSilence()
{
    double* yin = yinBuffer.data();
    std::fill (yin + 1, yin + maxPeriod, 0.0);
    return publishPeriod (interpolateMinimum (yin, static_cast<uint64_t> (maxLag), 1));
}

int PitchVoice::publishPeriod (double period)
{
    // A NaN period fails the comparison and gives 0 too.
    const double frequency = period > 0.0 ? sampleRate / period : 0.0;
    detectedFrequency.store (frequency);
    return noteOf (frequency);
}
