#pragma once

#include "ChannelHistory.h"
#include "PeriodLattice.h"
#include "SourceMap.h"

#include <cstdint>
#include <vector>

// "Formants Kept": the shifted voice built from grains of the input, each
// about two of the input's pitch periods long (a little longer downward,
// rising over at most a third of the latency before its centre; shorter
// upward, down to 1.4 periods an octave up), cut at the input's period and
// laid at the shifted period.
// A grain keeps the input's waveform, so its spectral envelope (the vowel)
// stays where the input had it while the grains' spacing sets the pitch.
//
// It runs beside a PitchVoice and follows it: the voice's source map says
// whether the input was voiced, the period it heard and the ratio it aimed
// at. The grains lie on a lattice of the input's periods, each refined by
// correlation to the waveform's own period, so the shifted voice follows
// glides and vibrato period by period. Where the input is not voiced
// (breath, consonants, silence) the grains are laid as they were cut and
// the output is the input itself, late by the voice's latency. A pure tone,
// which has no envelope to keep, is taken from the voice's own output: a
// grain's window would put sidebands on it.
//
// No added latency: the grain for an output instant comes from the input a
// voice latency earlier (after a rest, as early as the voice itself runs
// into the new note, drifting back over 100 ms). Every sample depends only on the input and the
// voice's map up to it, so the output is the same however calls cut the
// input.
//
// Threads: prepare() allocates and runs on the message thread while no block
// is processed; everything else runs on the audio thread, or on any thread
// while stopped, and never allocates, locks or waits.
class GrainVoice
{
public:
    // [message] `latency` is the voice's.
    void prepare (double sampleRate, int latency);
    // [audio] Starts fading toward the grains or back to the voice's output.
    void setKept (bool kept);
    // [audio] Whether process changes anything.
    bool active() const { return kept || weight > 0.0; }
    // [audio] `input` is the channel's input, `wet` the voice's output for
    // the same samples, replaced in place. `firstInput` is how many samples
    // the voice had been given before this call's first: the map's input
    // counts.
    void process (const double* input, double* wet, int count, const SourceMap& sources, int64_t firstInput);
    // [audio] Back to silence.
    void clear();
    // [audio] For a voice that took over another's streams with this
    // channel's history: takes over the other, prepared at the same rate,
    // without allocating, reading this channel's input from now on.
    // `latest` points one past the newest sample of a history at least
    // inputSpan() long.
    void takeOver (const GrainVoice& other, const double* latest);
    // [any, while stopped] The input history takeOver needs.
    int inputSpan() const { return history.size(); }

private:
    // A grain being laid: reading the input `reach` samples earlier, with
    // four interpolation taps, and the period after it, blended in by `mix`.
    struct Grain
    {
        int64_t start = 0;
        int remaining = 0;
        int64_t reach[2] {};
        double taps[2][4] {};
        double mix = 0.0;
        double cosine = 0.0;
        double sine = 0.0;
        double cosineStep = 1.0;
        double sineStep = 0.0;
        double gain = 1.0;
        double pureShare = 0.0;
        // Where the window starts falling, its angle there and its step
        // per sample after (0 where it falls as it rose).
        int64_t fallFrom = 0;
        double fallAngle = 0.0;
        double fallStep = 0.0;
    };

    void startLaying (int64_t firstCentre);
    void decideGrain();
    double voiceLead (double centre) const;
    double spacingPeriod (double mix) const;
    void moveLatticeTo (double target, double limit);
    void takeLatticePoint();
    PeriodLattice::Heard heard() const { return { history, time, sources, inputOffset, lead }; }
    double pureShareAt (double position, int half, double period) const;
    void addGrain (double centre, double position, double nextPosition, double mix, double rise, double fall, double gain, double pureShare);
    double layGrains();
    double input (int64_t at) const { return history.latest()[at - time - 1]; }

    ChannelHistory history;
    std::vector<Grain> grains;
    int grainCount = 0;
    int firstGrain = 0;

    double sampleRate = 0.0;
    bool running = false;
    int latency = 0;
    int halfLimit = 1;
    int unvoicedHop = 1;

    // Samples processed since clear(): the sample being made is time.
    int64_t time = 0;
    // The voice's input count at time 0, and its map for the call under way.
    int64_t inputOffset = 0;
    const SourceMap* sources = nullptr;

    double nextCentre = 0.0;
    PeriodLattice lattice;
    // The lattice point the grains come from, and where the next lies.
    PeriodLattice::Point here;
    double ahead = 0.0;
    bool lastGrainVoiced = false;
    double lead = 0.0;
    double leadLimit = 0.0;
    double lastCentre = 0.0;

    bool kept = false;
    double weight = 0.0;
    double fadeStep = 1.0;
    // A fade toward the grains starts once the first grain is whole and the
    // input a latency back has arrived.
    int64_t fadeFrom = 0;
    double pureShare = 0.0;
    double pureTarget = 0.0;
    double pureStep = 1.0;
};
