#include "SegmentReader.h"

#include <algorithm>
#include <cmath>

namespace
{
// The input between at[0] and at[1], `fraction` of the way, by the cubic
// through at[-1] ... at[2]: flat far enough up that moving a segment by part
// of a sample leaves its highs as they were.
double readBetween (const double* at, double fraction)
{
    if (fraction == 0.0)
        return at[0];
    const double f = fraction;
    const double a = -f * (f - 1.0) * (f - 2.0) / 6.0;
    const double b = (f + 1.0) * (f - 1.0) * (f - 2.0) / 2.0;
    const double c = -(f + 1.0) * f * (f - 2.0) / 2.0;
    const double d = (f + 1.0) * f * (f - 1.0) / 6.0;
    return a * at[-1] + b * at[0] + c * at[1] + d * at[2];
}
} // namespace

void SegmentReader::prepare (double rate, const VoiceLengths& lengths)
{
    sampleRate = rate;
    lead = lengths.lead;
    crossfade = lengths.crossfade;
    segmentLength = lengths.segment;
    segment_.assign (static_cast<size_t> (segmentLength + 1), 0.0);
    fadingSegment.assign (static_cast<size_t> (segmentLength), 0.0);
}

void SegmentReader::release()
{
    lead = crossfade = segmentLength = 0;
    segment_.clear();
    fadingSegment.clear();
}

// The old running state under new coefficients can ring up to many times
// full scale when retunes follow each other closely; the sample streams
// restart here anyway, so the filter restarts from rest with them.
void SegmentReader::restart (double ratio)
{
    nextCutoff = cutoffFor (ratio, sampleRate);
    design (nextCutoff);
}

// The filter from rest with the design for cutoffHz. Its delay is measured
// on a copy, which needs no allocation: everything is held inline.
void SegmentReader::design (double cutoffHz)
{
    cutoff = cutoffHz;
    filter.configure (sampleRate, cutoff);
    filter.state = {};

    constexpr int span = 32;
    double response[span] {};
    response[0] = 1.0;
    BandLimitLowPass probe = filter;
    probe.filterInPlace (span, response);
    int peak = 0;
    for (int k = 1; k < span; ++k)
        if (std::fabs (response[k]) > std::fabs (response[peak]))
            peak = k;
    delay_ = peak;
    if (peak > 0 && peak < span - 1)
    {
        const double before = std::fabs (response[peak - 1]);
        const double at = std::fabs (response[peak]);
        const double after = std::fabs (response[peak + 1]);
        const double curvature = before - 2.0 * at + after;
        if (curvature < 0.0)
            delay_ += 0.5 * (before - after) / curvature;
    }
}

void SegmentReader::fadeTo (double ratio)
{
    nextCutoff = cutoffFor (ratio, sampleRate);
}

void SegmentReader::cut (const double* in, SplicePoint from, SplicePoint to, int outputHop)
{
    const int n = segmentLength;
    segment_[static_cast<size_t> (0)] = segment_[static_cast<size_t> (n)];
    double* out = segment_.data() + 1;
    for (int k = 0; k < lead; ++k)
        out[k] = readBetween (in + from.offset + k, from.fraction);

    const double* continuation = in + from.offset + lead;
    const double* target = in + outputHop - crossfade + to.offset;
    out += lead;
    for (int k = 0; k < crossfade; ++k)
    {
        const double w = static_cast<double> (k) / static_cast<double> (crossfade);
        out[k] = (1.0 - w) * readBetween (continuation + k, from.fraction) + w * readBetween (target + k, to.fraction);
    }
}

void SegmentReader::resample (double* out, int outputHop, double readPhase, double readStep)
{
    const int n = segmentLength;
    bandLimit();

    const double* s = segment_.data();
    double position = readPhase;
    for (int j = 0; j < outputHop; ++j)
    {
        const int ip = static_cast<int> (position);
        const double f = position - ip;
        if (ip + 1 > n + 1)
            out[j] = 0.0;
        else if (ip + 1 == n + 1)
            out[j] = s[ip];
        else
            out[j] = f * s[ip + 1] + (1.0 - f) * s[ip];
        position = position + readStep;
    }
}

void SegmentReader::bandLimit()
{
    if (nextCutoff != cutoff)
    {
        fadeToNextBandLimit();
        return;
    }
    filter.filterInPlace (segmentLength, segment_.data() + 1);
}

// New coefficients under the old running state can ring far above full
// scale, so the new design starts from rest, and the segment fades from the
// outgoing design's output to its output. Its start from rest is then
// faded in while it is furthest from settled.
void SegmentReader::fadeToNextBandLimit()
{
    const int n = segmentLength;
    double* incoming = segment_.data() + 1;
    double* outgoing = fadingSegment.data();
    std::copy (incoming, incoming + n, outgoing);
    filter.filterInPlace (n, outgoing);

    design (nextCutoff);
    filter.filterInPlace (n, incoming);

    for (int k = 0; k < n; ++k)
    {
        const double w = static_cast<double> (k + 1) / static_cast<double> (n + 1);
        incoming[k] = outgoing[k] + w * (incoming[k] - outgoing[k]);
    }
}

double SegmentReader::cutoffFor (double ratio, double rate)
{
    if (ratio > 1.0)
        return 0.5 * rate / ratio;
    return 0.49 * rate * ratio;
}
