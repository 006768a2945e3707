#pragma once

#include <algorithm>
#include <cmath>

// Holds a processed signal's peaks within a multiple of the peaks of the
// signal it was made from: a gain that drops at once to what keeps the
// sample within the bound and recovers over a few milliseconds. It acts only
// where the processing would otherwise stand far out of the source, so a
// momentary swing of the processing cannot blast the listener.
class PeakGuard
{
public:
    void prepare (double sampleRate, double releaseSeconds, double recoverSeconds)
    {
        peakRelease = std::exp (-1.0 / (sampleRate * releaseSeconds));
        gainRecovery = std::exp (-1.0 / (sampleRate * recoverSeconds));
        clear();
    }

    void clear()
    {
        sourcePeak = 0.0;
        gain = 1.0;
    }

    // `from`: the sample processed into `to`. Returns `to`, held within
    // `bound` times the source's recent peak.
    double hold (double from, double to, double bound)
    {
        sourcePeak = std::max (std::fabs (from), sourcePeak * peakRelease);
        gain = 1.0 + gainRecovery * (gain - 1.0);
        const double allowed = bound * sourcePeak;
        if (std::fabs (to) * gain > allowed)
            gain = allowed / std::fabs (to);
        return to * gain;
    }

private:
    double peakRelease = 0.0;
    double gainRecovery = 0.0;
    double sourcePeak = 0.0;
    double gain = 1.0;
};
