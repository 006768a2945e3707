#include "PeriodLattice.h"

#include "VoiceLengths.h"

#include <algorithm>
#include <cmath>

namespace
{
// No voice sings above this; a shorter period is a detector's stray.
constexpr double highestPitchHz = 2000.0;
// The period found by correlation lies within this share of the detector's.
constexpr double periodSearchShare = 0.08;
// Where the detector lost a voice: from this share under its period up to
// an octave and this share over it.
constexpr double newNoteSearchShare = 0.4;
// A period the detector found counts where neighbouring periods match at
// least this well (not where the waveform only starts after silence); one
// it did not find, where they match as well as the other (the detector
// lags behind a new note)...
constexpr double refineAbove = 0.3;
constexpr double voicedAbove = 0.75;
// ...or, for a voice already heard, this one: the detector's voicing
// flickers on speech.
constexpr double staysVoicedAbove = 0.5;
// How near (as a share of the voice's period) twice its period the
// detector's must lie to be taken for two of its periods.
constexpr double octaveSlack = 0.2;
// A look at the detector's guess alone, where it found no period, leads to a
// search from this match.
constexpr double probeAbove = 0.5;
// A search is due this long before its point is wanted, and sums about
// this many products per sample until then: a new note's wide search, the
// dearest, ends within the time at 44.1 kHz.
constexpr double spreadSeconds = 0.006;
constexpr int64_t productsPerSample = 128;
// A search reads the input this many of the voice's periods after its point.
constexpr double dataShare = 1.25;
} // namespace

void PeriodLattice::prepare (double newSampleRate, int wantedAfter, int unvoicedStep)
{
    sampleRate = newSampleRate;
    const VoiceLengths lengths = voiceLengthsAt (sampleRate);
    longestPeriod = std::max (2, lengths.maxPeriod);
    shortestPeriod = std::clamp (static_cast<int> (sampleRate / highestPitchHz), 2, longestPeriod);
    unvoicedHop = std::max (1, unvoicedStep);
    delay = std::max (0, wantedAfter - static_cast<int> (sampleRate * spreadSeconds));
    // Points found wait at most from their search's due sample until they
    // are wanted, a period or so late.
    found.assign (static_cast<size_t> ((wantedAfter - delay + 2 * longestPeriod) / shortestPeriod + 4), Point {});
    restart (0.0);
}

void PeriodLattice::restart (double position)
{
    foundFirst = 0;
    foundCount = 0;
    point = Point { position };
    stage = Stage::Waiting;
    newVoiceTuned = false;
    voicedBefore = false;
    // A new lattice starts where the grains read: moved back, its first
    // periods would all be wanted at once.
    previous = std::floor (position) - 1.0;
    credit = 0;
}

void PeriodLattice::advance (const Heard& heard)
{
    credit = std::min (credit + productsPerSample, productsPerSample);
    if (credit > 0)
        credit -= work (heard, credit, false);
}

PeriodLattice::Point PeriodLattice::next (const Heard& heard)
{
    while (foundCount == 0)
        work (heard, INT64_MAX, true);
    const Point taken = found[static_cast<size_t> (foundFirst)];
    foundFirst = (foundFirst + 1) % static_cast<int> (found.size());
    --foundCount;
    return taken;
}

// Searches in order, each once it is due (or at once, where `wanted`),
// until about `products` products have been summed or the next is not due;
// returns how many were summed.
int64_t PeriodLattice::work (const Heard& heard, int64_t products, bool wanted)
{
    int64_t spent = 0;
    while (spent < products)
    {
        if (stage == Stage::Waiting)
        {
            const int64_t due = dueAt (heard);
            if (! wanted && (heard.time < due || foundCount == static_cast<int> (found.size())))
                return spent;
            start (heard, std::min (heard.time, due));
            if (wanted && foundCount > 0)
                return spent;
            continue;
        }
        spent += search.advance (matchStart (heard), products - spent);
        if (search.finished())
        {
            const PeriodMatch match = search.result();
            period = match.period;
            correlation = match.correlation;
            matched (heard);
            if (wanted && foundCount > 0)
                return spent;
        }
    }
    return spent;
}

// A point is wanted once the grains read it: `wantedAfter` samples after
// it, less the lead they read with. Its search is due the spread before.
// After a rest, while the grains read ahead, it is due once a period and a
// quarter has arrived after it: the voice's; where no voice was heard
// before, the detector's half way to the search's due sample without the
// lead (and not before then).
int64_t PeriodLattice::dueAt (const Heard& heard)
{
    double heardAfter = delay;
    if (voicedBefore)
        heardAfter = dataShare * lastPeriod;
    else
    {
        // Read once per point: the map only gets later hops.
        const auto tunedAt = static_cast<int64_t> (std::ceil (point.position)) + delay / 2;
        if (! newVoiceTuned && heard.time >= tunedAt)
        {
            newVoiceTuned = true;
            newVoiceHeard = delay;
            if (const auto tuned = heard.map != nullptr ? heard.map->tuningAt (tunedAt + heard.inputOffset) : std::nullopt; tuned && tuned->detectedHz > 0.0)
                newVoiceHeard = std::clamp (dataShare * sampleRate / tuned->detectedHz, delay / 2.0, static_cast<double> (delay));
        }
        if (newVoiceTuned)
            heardAfter = newVoiceHeard;
    }
    return static_cast<int64_t> (std::ceil (point.position + std::max (heardAfter, delay - heard.lead)));
}

// The search for the point waiting, reading what had been heard by sample
// `when`: the voice's latest hop by then, whose detection heard the input
// around the point, and the waveform.
void PeriodLattice::start (const Heard& heard, int64_t when)
{
    at = when;
    const auto tuned = heard.map != nullptr ? heard.map->tuningAt (at + heard.inputOffset) : std::nullopt;
    point.voiced = false;
    point.period = unvoicedHop;
    point.ratio = 1.0;
    if (! tuned || ! (tuned->detectedHz > 0.0) || (! voicedBefore && sampleRate / tuned->detectedHz < shortestPeriod))
    {
        finish();
        return;
    }
    tuning = *tuned;
    // Where the detector found no period its guess is a stray (in noise or
    // silence, shorter than any voice's): a voice heard until now keeps its
    // last period as the guess instead.
    const double heardPeriod = sampleRate / tuning.detectedHz;
    guess = ! tuning.voiced || heardPeriod < shortestPeriod;
    detected = voicedBefore && guess ? lastPeriod : std::clamp (heardPeriod, static_cast<double> (shortestPeriod), static_cast<double> (longestPeriod));
    position = voicedBefore ? point.position : loudestNear (heard, point.position, detected);
    // Where neither the detector nor the voice before heard a period
    // (breath, noise), one look at the detector's guess decides whether a
    // search is worth its cost. Where the detector hears twice the voice's
    // period it more often took two periods for one than the voice leapt
    // an octave down: the voice's own period is looked at first. (Half
    // the voice's period needs no such look: the search around it loses a
    // voice that did not leap.)
    const double multiple = detected / lastPeriod;
    ownFirst = voicedBefore && ! guess && multiple > 2.0 - octaveSlack && multiple < 2.0 + octaveSlack;
    setUpMatch (heard, ! voicedBefore && ! tuning.voiced ? Look::Guess : ownFirst ? Look::Own : Look::Detected);
}

// The lag near a period (the detector's or the voice's own), within a share
// of it, at which the period ending at the point best matches the next one.
// Where silence ends just before, as at a note's start, the period starting
// there is matched with the next one instead. Only periods heard by then
// count; with none, the period looked around stands. A look at the guess
// matches its period alone.
void PeriodLattice::setUpMatch (const Heard& heard, Look next)
{
    look = next;
    const double centre = look == Look::Own ? lastPeriod : detected;
    const double share = look == Look::Guess ? 0.0 : look == Look::Wide ? newNoteSearchShare : periodSearchShare;
    period = centre;
    correlation = 0.0;
    const auto window = static_cast<int> (std::lround (centre));
    const auto from = static_cast<int64_t> (std::lround (position));
    if (from - window <= at - heard.history.size())
    {
        matched (heard);
        return;
    }
    const double* before = heard.history.latest() - (heard.time + 1 - (from - window));
    double power = 0.0;
    for (int i = 0; i < window; ++i)
        power += before[i] * before[i];
    matchFrom = power < quietPower * window ? from : from - window;
    const int lowest = std::max (shortestPeriod, static_cast<int> (centre * (1.0 - share)));
    const double longestShare = look == Look::Wide ? 2.0 + share : 1.0 + share;
    const auto heardLags = static_cast<int> (std::min<int64_t> (longestPeriod, at - matchFrom - window));
    const int highest = std::min (heardLags, static_cast<int> (std::ceil (centre * longestShare)));
    if (highest < lowest)
    {
        matched (heard);
        return;
    }
    if (look == Look::Guess)
    {
        correlation = periodCorrelation (matchStart (heard), window, window, 1);
        matched (heard);
        return;
    }
    // A period the detector found is not a multiple: it takes the first.
    search.begin (window, lowest, highest, shortestPeriod, look == Look::Wide || guess);
    stage = Stage::Matching;
}

// After a look at the guess, a search where it matched. Where a search
// around the detector's period lost a voice heard until now (the detector
// lags behind a new note), one around the voice's own period, and then
// the wider one for a new note; where the voice's own was looked at first,
// the detector's next.
void PeriodLattice::matched (const Heard& heard)
{
    const bool lost = voicedBefore && correlation < staysVoicedAbove;
    if (look == Look::Guess && correlation >= probeAbove)
        setUpMatch (heard, Look::Detected);
    else if (look == Look::Own && lost && ownFirst)
        setUpMatch (heard, Look::Detected);
    else if (look == Look::Detected && lost)
    {
        // Periods found by correlation carry the lattice through a note,
        // but not across a change of note: it takes the new note's pulses
        // as at a voice's start.
        position = loudestNear (heard, point.position, lastPeriod);
        const bool ownLooked = ownFirst || std::fabs (lastPeriod - detected) <= periodSearchShare * detected;
        setUpMatch (heard, ownLooked ? Look::Wide : Look::Own);
    }
    else if (look == Look::Own && lost)
        setUpMatch (heard, Look::Wide);
    else
    {
        if ((tuning.voiced && correlation >= refineAbove) || correlation >= (voicedBefore ? staysVoicedAbove : voicedAbove))
        {
            point.position = position;
            point.voiced = true;
            point.period = period;
            point.ratio = tuning.ratio;
        }
        finish();
    }
}

void PeriodLattice::finish()
{
    previous = point.position;
    voicedBefore = point.voiced;
    if (point.voiced)
        lastPeriod = point.period;
    found[static_cast<size_t> ((foundFirst + foundCount) % static_cast<int> (found.size()))] = point;
    ++foundCount;
    point = Point { point.position + point.period };
    stage = Stage::Waiting;
    newVoiceTuned = false;
}

// The loudest sample within half a period, heard by then and after the
// point before: where voicing starts, or the voice moves to another note,
// the lattice moves onto it, so that the grains are centred on the pulses of
// the voice and their windows meet where it is quiet.
double PeriodLattice::loudestNear (const Heard& heard, double around, double span) const
{
    const auto centre = static_cast<int64_t> (std::lround (around));
    const auto reach = static_cast<int64_t> (span / 2.0);
    const int64_t first = std::max ({ centre - reach, at - heard.history.size() + 1, static_cast<int64_t> (std::floor (previous)) + 1 });
    const int64_t last = std::min (centre + reach, at);
    const double* latest = heard.history.latest();
    int64_t loudest = centre;
    double peak = -1.0;
    for (int64_t i = first; i <= last; ++i)
    {
        const double magnitude = std::fabs (latest[i - heard.time - 1]);
        if (magnitude > peak)
        {
            peak = magnitude;
            loudest = i;
        }
    }
    return peak > 0.0 ? static_cast<double> (loudest) : around;
}

const double* PeriodLattice::matchStart (const Heard& heard) const
{
    return heard.history.latest() - (heard.time + 1 - matchFrom);
}
