#include "GrainVoice.h"

#include "../filters/Pi.h"
#include "RatioRange.h"
#include "VoiceLengths.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double fadeSeconds = 0.01;
// Where the input is not voiced the grains are 10 ms long and overlap by
// half: their windows add up to exactly 1, so the input passes unchanged.
constexpr double unvoicedHopSeconds = 0.005;
// A tone whose second-order prediction leaves less than this share of its
// power (in dB) is a lone sinusoid, taken from the voice; at the other, not
// at all. Past halfway the voice takes it over, over 10 ms.
constexpr double pureBelowDb = -45.0;
constexpr double grainsAboveDb = -35.0;
// How fast the lead taken at a voice's start recedes, per sample, and how
// far it reaches: further, the lattice points the grains read would be
// wanted before there was time to find their periods.
constexpr double leadRecedes = 0.1;
constexpr double leadLimitSeconds = 0.0035;
// How far (as a share of it) the tone's frequency may lie from the period's.
constexpr double pitchTolerance = 0.03;

// Grains laid further apart than they were cut lose power between the
// voice's pulses; laid closer, they overlap and keep it. The gain brings
// speech, singing and instruments at -7 and -12 semitones within 1.5 dB of
// the shifted voice's level; making up more would raise the pulses' peaks
// further over the shifted voice's (at -12, to 2 dB over).
double levelFor (double ratio)
{
    return ratio < 1.0 ? std::pow (ratio, -0.25) : 1.0;
}

// How far a grain reaches either side of its pulse, in the input's periods.
// Grains laid further apart than a period leave gaps between the voice's
// pulses; reaching a little further into the neighbouring periods narrows
// them, at the cost of a trace of the input's own pitch (its pulses a
// period away weigh 0.1 at most). Grains laid closer overlap: where each
// reached a whole period, the waveform half a period after one pulse added
// up from two neighbours onto the next (a man's voice an octave up peaked
// 3.8 dB over the input and stood 2 dB louder than the shifted voice).
// Reaching as far as the geometric mean of the input's period and the
// shifted one keeps that down; a reach shorter still (the shifted period)
// blurs the spectrum: at an octave up a saxophone's odd harmonics then
// leak onto its even ones, and its formants move half way with the pitch.
double reachFor (double ratio)
{
    return ratio < 1.0 ? std::min (1.25, 0.5 + 0.5 / ratio) : 1.0 / std::sqrt (ratio);
}

// How much of the period after its lattice point a grain blends in. A
// blend of two periods keeps their pulses but averages what differs between
// them, the breath above all. Rising by less than a fourth, most points give
// one grain and a few two, and the blend, swinging slowly from one period to
// the next, dulled a singer's highs by 1 to 1.4 dB and made speech's pitch
// wander more (median errors 0.4 to 0.9 cents higher from +1 to +5
// semitones): there a grain is its own period alone. From a fifth up, where
// points give two grains or more, repeats of a period without the blend
// unsettle the pitch instead (speech at +7 and +12: 0.5 to 0.6 cents).
double blendFor (double ratio)
{
    return ratio <= 1.0 ? 1.0 : std::clamp ((ratio - 1.35) / 0.1, 0.0, 1.0);
}

// Catmull-Rom weights for the samples at -1, 0, 1 and 2 around a fraction.
void interpolationTaps (double f, double* taps)
{
    const double f2 = f * f, f3 = f2 * f;
    taps[0] = -0.5 * f3 + f2 - 0.5 * f;
    taps[1] = 1.5 * f3 - 2.5 * f2 + 1.0;
    taps[2] = -1.5 * f3 + 2.0 * f2 + 0.5 * f;
    taps[3] = 0.5 * f3 - 0.5 * f2;
}
} // namespace

void GrainVoice::prepare (double newSampleRate, int voiceLatency)
{
    sampleRate = newSampleRate;
    running = voiceRunsAt (sampleRate);
    if (! running)
        return;
    latency = voiceLatency;
    // A grain is decided halfLimit before its centre, from input that has
    // arrived by then; a third of the latency leaves the other two thirds
    // to find its lattice point and the period after it.
    halfLimit = std::max (2, latency / 3);
    unvoicedHop = std::clamp (static_cast<int> (sampleRate * unvoicedHopSeconds), 1, halfLimit);
    lattice.prepare (sampleRate, latency - halfLimit, unvoicedHop);
    const double fadeSamples = std::floor (sampleRate * fadeSeconds);
    fadeStep = fadeSamples >= 1.0 ? 1.0 / fadeSamples : 1.0;
    pureStep = fadeStep;
    leadLimit = std::floor (sampleRate * leadLimitSeconds);

    // A grain reads up to a latency and a period back from its centre,
    // and the lattice a period before that.
    history.prepare (latency + 3 * lattice.longest() + 2 * halfLimit + 8);
    const double highestRatio = 1.0 / lowestRatio();
    const auto closest = static_cast<double> (lattice.shortest()) / highestRatio;
    grains.assign (static_cast<size_t> (std::ceil (2.0 * halfLimit / std::min (closest, static_cast<double> (unvoicedHop)))) + 4, Grain {});
    clear();
}

void GrainVoice::setKept (bool on)
{
    // Before prepare() there is nothing to lay; prepare() starts it.
    if (on && ! active() && running)
    {
        startLaying (time + halfLimit);
        fadeFrom = std::max<int64_t> (time + halfLimit, latency);
    }
    kept = on;
}

void GrainVoice::clear()
{
    if (! running)
        return;
    history.clear();
    time = 0;
    grainCount = 0;
    firstGrain = 0;
    pureShare = pureTarget = 0.0;
    inputOffset = 0;
    // Until the input a latency back has arrived the grains hold silence,
    // while the voice may already run ahead into it: it plays until then.
    fadeFrom = latency;
    weight = 0.0;
    if (kept)
        startLaying (halfLimit);
}

void GrainVoice::takeOver (const GrainVoice& other, const double* latest)
{
    // Same rate, same sizes: the grains' assignment reuses their storage.
    *this = other;
    if (running)
        history.replace (latest);
}

void GrainVoice::startLaying (int64_t firstCentre)
{
    grainCount = 0;
    firstGrain = 0;
    nextCentre = static_cast<double> (firstCentre);
    lastGrainVoiced = false;
    lead = 0.0;
    lattice.restart (nextCentre - latency);
    takeLatticePoint();
}

void GrainVoice::process (const double* in, double* wet, int count, const SourceMap& map, int64_t firstInput)
{
    if (! running)
        return;
    sources = &map;
    inputOffset = firstInput - time;
    for (int k = 0; k < count; ++k, ++time)
    {
        history.append (in + k, 1);
        if (! active())
            continue;
        lattice.advance (heard());
        while (static_cast<double> (time) >= nextCentre - halfLimit)
            decideGrain();
        const double grains = layGrains();
        if (time >= fadeFrom)
            weight = kept ? std::min (1.0, weight + fadeStep) : std::max (0.0, weight - fadeStep);
        pureShare = pureTarget > pureShare ? std::min (pureTarget, pureShare + pureStep) : std::max (pureTarget, pureShare - pureStep);
        const double keptVoice = grains + pureShare * (wet[k] - grains);
        wet[k] += weight * (keptVoice - wet[k]);
    }
}

// The grain centred on the next output instant comes from the lattice
// points around the input a latency earlier (less the lead after a rest),
// and sets where the one after lies: a period of its own, shortened by the
// ratio.
void GrainVoice::decideGrain()
{
    const double centre = nextCentre;
    lead = lastGrainVoiced ? std::max (0.0, lead - leadRecedes * (centre - lastCentre)) : voiceLead (centre);
    lastCentre = centre;
    const double target = centre - latency + lead;
    moveLatticeTo (target, centre - halfLimit);
    lastGrainVoiced = here.voiced;
    if (here.voiced)
    {
        // The grain rises over at most halfLimit (it is decided that long
        // before its centre) but may fall for longer: it reads the input as
        // it is laid, a latency back. Downward, a low voice's grains lie
        // further apart than the rise allows; a fall reaching past the
        // limit keeps the ringing after each pulse instead of leaving
        // silence between them.
        const double reach = here.period * reachFor (here.ratio);
        const double rise = std::min (reach, static_cast<double> (halfLimit));
        const double fall = here.ratio < 1.0 ? reach : rise;
        // The target lies between two lattice points a period apart: the
        // grain blends the two periods, which are in phase, so that the
        // grains change smoothly from one period to the next instead of
        // repeating one and skipping another (as far as blendFor says).
        const bool aheadHeard = ahead <= centre - 3.0;
        const double mix = aheadHeard ? blendFor (here.ratio) * std::clamp ((target - here.position) / (ahead - here.position), 0.0, 1.0) : 0.0;
        addGrain (centre, here.position, ahead, mix, rise, fall, levelFor (here.ratio),
                  pureShareAt (here.position, static_cast<int> (rise), here.period));
        nextCentre = centre + std::max (1.0, spacingPeriod (mix) / here.ratio);
    }
    else
    {
        // Read exactly a latency back, so that the input passes unchanged.
        addGrain (centre, centre - latency, centre - latency, 0.0, unvoicedHop, unvoicedHop, 1.0, 0.0);
        nextCentre = centre + unvoicedHop;
    }
}

// The input's period where the grain was read, which spaces it from the
// next: downward, where the grain blends the period after the next point
// in and that point's search has ended, the two periods blended alike
// (on speech a period differs from the next by a few percent). Upward
// several grains come from each point, and a period found for some of them
// and not for others would make neighbouring spacings differ: a trace of
// a subharmonic.
double GrainVoice::spacingPeriod (double mix) const
{
    const PeriodLattice::Point* after = lattice.peek();
    if (here.ratio >= 1.0 || mix <= 0.0 || after == nullptr || ! after->voiced)
        return here.period;
    return here.period + mix * (after->period - here.period);
}

// How far ahead of its latency the voice reads the input for the output
// at `centre`, as far as its hops due by now say: after a rest
// its splices run ahead into the new note, and the grains go with it. The
// lead is taken where voicing starts and then recedes slowly: followed hop
// by hop, the voice's back-and-forth reading would scatter the grains over
// the lattice instead of taking each point in turn.
double GrainVoice::voiceLead (double centre) const
{
    const auto at = static_cast<int64_t> (centre) + inputOffset;
    const auto source = sources != nullptr ? sources->sourceOf (at, time + inputOffset) : std::nullopt;
    if (! source)
        return 0.0;
    return std::clamp (source->dominantInput() - static_cast<double> (at - latency), 0.0, leadLimit);
}

// Steps along the lattice until the next point lies past the target, or
// past what has been heard far enough to judge. A lattice left far behind
// (a long period ending) starts again at the target, and so does one the
// grains leap ahead of after a rest, with the voice into a new note: the
// points in between would all be wanted at once.
void GrainVoice::moveLatticeTo (double target, double limit)
{
    const bool leapt = ! lastGrainVoiced && target - ahead > unvoicedHop;
    if (leapt || target - here.position > 4.0 * lattice.longest())
    {
        lattice.restart (target);
        takeLatticePoint();
    }
    while (ahead <= std::min (target, limit))
        takeLatticePoint();
}

void GrainVoice::takeLatticePoint()
{
    here = lattice.next (heard());
    ahead = here.position + here.period;
}

// How far the input over the two halves before `position` is one sinusoid:
// the share of its power a second-order predictor leaves, fitted over the
// same samples, from grainsAboveDb (not at all) to pureBelowDb (wholly).
double GrainVoice::pureShareAt (double position, int half, double period) const
{
    const auto end = static_cast<int64_t> (std::lround (position));
    const int length = std::max (3, 2 * half);
    const double* x = history.latest() - (time + 1 - (end - length));
    double p00 = 0.0, p11 = 0.0, p22 = 0.0, p01 = 0.0, p02 = 0.0, p12 = 0.0;
    for (int n = 2; n < length; ++n)
    {
        p00 += x[n] * x[n];
        p11 += x[n - 1] * x[n - 1];
        p22 += x[n - 2] * x[n - 2];
        p01 += x[n] * x[n - 1];
        p02 += x[n] * x[n - 2];
        p12 += x[n - 1] * x[n - 2];
    }
    const double determinant = p11 * p22 - p12 * p12;
    if (p00 < PeriodLattice::quietPower * length || ! (determinant > 0.0))
        return 0.0;
    const double a1 = (p01 * p22 - p02 * p12) / determinant;
    const double a2 = (p02 * p11 - p01 * p12) / determinant;
    // A resonance can be predicted as well (a vowel's strong first formant):
    // only a predictor ringing at the period's own frequency is the tone.
    const double ringing = a2 < 0.0 ? a1 / (2.0 * std::sqrt (-a2)) : 2.0;
    if (std::fabs (ringing) >= 1.0 || std::fabs (std::acos (ringing) * period / (2.0 * pi) - 1.0) > pitchTolerance)
        return 0.0;
    const double residual = std::max (1e-30, (p00 - a1 * p01 - a2 * p02) / p00);
    const double db = 10.0 * std::log10 (residual);
    return std::clamp ((grainsAboveDb - db) / (grainsAboveDb - pureBelowDb), 0.0, 1.0);
}

void GrainVoice::addGrain (double centre, double position, double nextPosition, double mix, double rise, double fall, double gain, double pure)
{
    const int capacity = static_cast<int> (grains.size());
    if (grainCount == capacity)
    {
        firstGrain = (firstGrain + 1) % capacity;
        --grainCount;
    }
    Grain& g = grains[static_cast<size_t> ((firstGrain + grainCount) % capacity)];
    ++grainCount;
    const double offsets[2] { position - centre, nextPosition - centre };
    for (int i = 0; i < 2; ++i)
    {
        const double whole = std::floor (offsets[i]);
        g.reach[i] = static_cast<int64_t> (-whole);
        interpolationTaps (offsets[i] - whole, g.taps[i]);
    }
    g.mix = mix;
    g.start = static_cast<int64_t> (std::floor (centre - rise)) + 1;
    g.remaining = static_cast<int> (static_cast<int64_t> (std::ceil (centre + fall)) - g.start);
    const double angle = pi * (static_cast<double> (g.start) - centre) / rise;
    g.cosine = std::cos (angle);
    g.sine = std::sin (angle);
    g.cosineStep = std::cos (pi / rise);
    g.sineStep = std::sin (pi / rise);
    // Past the centre the window falls at its own pace, from the first
    // sample on or after it.
    g.fallFrom = static_cast<int64_t> (std::ceil (centre));
    g.fallAngle = pi * (static_cast<double> (g.fallFrom) - centre) / fall;
    g.fallStep = rise == fall ? 0.0 : pi / fall;
    g.gain = gain;
    g.pureShare = pure;
}

// The sum of the grains under the current sample, each its window times
// the input `reach` samples back (blended with the next period's), between
// samples.
double GrainVoice::layGrains()
{
    const int capacity = static_cast<int> (grains.size());
    const double* latest = history.latest();
    double sum = 0.0;
    for (int i = 0, index = firstGrain; i < grainCount; ++i, index = index + 1 == capacity ? 0 : index + 1)
    {
        Grain& g = grains[static_cast<size_t> (index)];
        if (time < g.start || g.remaining == 0)
            continue;
        if (time == g.start)
            pureTarget = g.pureShare > 0.5 ? 1.0 : 0.0;
        if (time == g.fallFrom && g.fallStep > 0.0)
        {
            g.cosine = std::cos (g.fallAngle);
            g.sine = std::sin (g.fallAngle);
            g.cosineStep = std::cos (g.fallStep);
            g.sineStep = std::sin (g.fallStep);
        }
        const double* x = latest - g.reach[0] - 2;
        double sample = g.taps[0][0] * x[0] + g.taps[0][1] * x[1] + g.taps[0][2] * x[2] + g.taps[0][3] * x[3];
        if (g.mix > 0.0)
        {
            const double* y = latest - g.reach[1] - 2;
            const double next = g.taps[1][0] * y[0] + g.taps[1][1] * y[1] + g.taps[1][2] * y[2] + g.taps[1][3] * y[3];
            sample += g.mix * (next - sample);
        }
        sum += g.gain * (0.5 + 0.5 * g.cosine) * sample;
        const double c = g.cosine;
        g.cosine = c * g.cosineStep - g.sine * g.sineStep;
        g.sine = g.sine * g.cosineStep + c * g.sineStep;
        --g.remaining;
    }
    while (grainCount > 0 && grains[static_cast<size_t> (firstGrain)].remaining == 0 && time >= grains[static_cast<size_t> (firstGrain)].start)
    {
        firstGrain = (firstGrain + 1) % capacity;
        --grainCount;
    }
    return sum;
}
