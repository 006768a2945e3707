#include "PitchVoice.h"
#include "SquaredDifferences.h"

#include <algorithm>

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

// Ties keep the first candidate, so a search split into runs of candidates
// chooses as one over them all does.
void searchCandidates (SquaredDifferenceSums sums, const double* continuation, const double* candidates,
                       int length, int endCandidate, SpliceSearchRun& run)
{
    if (run.nextCandidate >= endCandidate)
        return;
    visitSquaredDifferenceSums (sums, continuation, candidates, length, run.nextCandidate, endCandidate,
                                [&] (int candidate, double sum) {
        if (sum < run.minimum)
        {
            run.minimum = sum;
            run.best = candidate;
        }
        return false;
    });
    run.nextCandidate = endCandidate;
}
} // namespace

// Cuts the next segment: the straight part from the old splice point, then a
// crossfade into the run that ends just before the new splice point, so that
// the spliced stream has neither gap nor repeat at the joint. Splice points
// lie spliceFraction past a whole sample; on whole samples the samples are
// copied as they are.
int PitchVoice::buildSegment()
{
    const int n = segmentLength;
    const int lead = leadLength;
    const int fade = crossfadeLength;
    const int hop = outputHop;
    const int32_t previous = spliceOffset;
    const double previousFraction = spliceFraction;
    const double* in = inputBuffer.data();

    segment[static_cast<size_t> (0)] = segment[static_cast<size_t> (n)];
    double* out = segment.data() + 1;
    for (int k = 0; k < lead; ++k)
        out[k] = readBetween (in + previous + k, previousFraction);

    std::optional<int32_t> chosen;
    if (transientMode)
        chosen = transientSpliceOffset();
    landSplice (chosen ? *chosen : spliceOffsetForHop(), chosen.has_value());

    const double* from = in + previous + lead;
    const double* to = in + hop - fade + spliceOffset;
    out += lead;
    for (int k = 0; k < fade; ++k)
    {
        const double w = static_cast<double> (k) / static_cast<double> (fade);
        out[k] = (1.0 - w) * readBetween (from + k, previousFraction) + w * readBetween (to + k, spliceFraction);
    }
    return hop;
}


// Compares the old segment's continuation with the run ending before each
// candidate start.
int32_t PitchVoice::findSpliceOffset (int32_t previousOffset) const
{
    const double* in = inputBuffer.data();
    const double* continuation = in + previousOffset + leadLength;
    const double* candidates = in + outputHop - crossfadeLength;

    // No sum is below 0 and ties keep the first candidate, so when the first
    // one compares silence with silence it wins whatever the others hold.
    if (maxLag > 1 && allZero (continuation, crossfadeLength) && allZero (candidates + 1, crossfadeLength))
        return 1;

    SpliceSearchRun run;
    run.nextCandidate = firstSpliceCandidate();
    searchCandidates (differenceSums, continuation, candidates, crossfadeLength, spliceCandidates(), run);
    return run.best;
}

// The candidates lie in input buffered before the hop, so a search begun
// ahead for this hop's length and splice point is finished, not repeated.
int32_t PitchVoice::spliceOffsetForHop()
{
    auto& run = spliceAhead;
    if (! run.covers (streamEpoch, shiftedSamples, outputHop, spliceOffset))
    {
        workAtHops += int64_t { spliceCandidates() - 1 } * crossfadeLength;
        return findSpliceOffset (spliceOffset);
    }
    workAtHops += int64_t { spliceCandidates() - run.nextCandidate } * crossfadeLength;
    continueSpliceSearch (spliceCandidates());
    run.inputStart = -1;
    return run.best;
}

// Only once the first candidate is buffered, so that silence is recognised
// as the full search recognises it.
void PitchVoice::beginSpliceSearch()
{
    auto& run = spliceAhead;
    run = SpliceSearchRun {};
    run.epoch = streamEpoch;
    run.inputStart = shiftedSamples;
    run.outputHop = outputHop;
    run.previousOffset = spliceOffset;
    run.nextCandidate = firstSpliceCandidate();

    const double* in = inputBuffer.data();
    if (maxLag > 1 && allZero (in + spliceOffset + leadLength, crossfadeLength)
        && allZero (in + outputHop - crossfadeLength + 1, crossfadeLength))
    {
        run.best = 1;
        run.nextCandidate = spliceCandidates();
    }
}

void PitchVoice::continueSpliceSearch (int endCandidate)
{
    const double* in = inputBuffer.data();
    searchCandidates (differenceSums, in + spliceOffset + leadLength, in + outputHop - crossfadeLength,
                      crossfadeLength, endCandidate, spliceAhead);
}

void PitchVoice::resampleSegment()
{
    const int n = segmentLength;
    bandLimitSegment();

    const double* s = segment.data();
    double* out = outputQueue.data() + outputFill;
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

void PitchVoice::bandLimitSegment()
{
    if (nextBandLimitCutoffHz != bandLimitCutoffHz)
    {
        fadeToNextBandLimit();
        return;
    }
    bandLimitFilter.filterInPlace (segmentLength, segment.data() + 1);
}

// New coefficients under the old running state can ring far above full
// scale, so the new design starts from rest, and the segment fades from the
// outgoing design's output to its output. Its start from rest is then
// faded in while it is furthest from settled.
void PitchVoice::fadeToNextBandLimit()
{
    const int n = segmentLength;
    double* incoming = segment.data() + 1;
    double* outgoing = fadingSegment.data();
    std::copy (incoming, incoming + n, outgoing);
    bandLimitFilter.filterInPlace (n, outgoing);

    bandLimitCutoffHz = nextBandLimitCutoffHz;
    bandLimitFilter.configure (sampleRate, bandLimitCutoffHz);
    bandLimitFilter.state = {};
    bandLimitFilter.filterInPlace (n, incoming);

    for (int k = 0; k < n; ++k)
    {
        const double w = static_cast<double> (k + 1) / static_cast<double> (n + 1);
        incoming[k] = outgoing[k] + w * (incoming[k] - outgoing[k]);
    }
}

// Shifting up leaves the resampled content ending at half the sample rate;
// shifting down keeps a small margin below it.
double PitchVoice::bandLimitCutoff() const
{
    if (ratio > 1.0)
        return 0.5 * sampleRate / ratio;
    return 0.49 * sampleRate * ratio;
}
