#pragma once

#include "../filters/TransientHighPass.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

// The transient detector's running state at one point of the input.
struct TransientState
{
    ChainState<1> filter;
    double fastEnvelope = 0.0;
    double slowEnvelope = 0.0;
    bool inTransient = false;
};

inline bool sameBits (const TransientState& a, const TransientState& b)
{
    return std::memcmp (&a.filter, &b.filter, sizeof a.filter) == 0
        && std::memcmp (&a.fastEnvelope, &b.fastEnvelope, sizeof (double)) == 0
        && std::memcmp (&a.slowEnvelope, &b.slowEnvelope, sizeof (double)) == 0 && a.inTransient == b.inTransient;
}

// Where a hop's splice may fall, from the voice's point of view.
struct SpliceWindow
{
    double ratio;
    int outputHop;
    int crossfade;
    int maxLag;
    // Samples shifted out of the input buffer before index 0.
    int64_t shiftedSamples;
};

// Marks note onsets in a copy of a voice's input, at the same indices as its
// input buffer, and lets a marked onset choose the next splice point: an
// envelope follower on the 5 Hz high-passed input, whose fast envelope
// rising above its slow one marks 1.0.
//
// Not thread-safe: owned by one voice, used on its thread. Nothing allocates
// but allocate().
class TransientMarker
{
public:
    // Sizes the copy (allocating only when its capacity changes); the
    // envelopes start from rest, with the mode on. The high-pass filter's
    // running state carries on.
    void prepare (double sampleRate, int capacity);
    void release();
    // The envelopes' state as prepare leaves it and the filter's from rest,
    // with the mode as given.
    void restart (bool on);

    bool on() const { return mode; }
    // Switching on gives the detector the buffered input to scan anew.
    void setMode (bool on, const double* input, int inputFill);
    // The next scan starts from the buffer's start again.
    void rescan();

    // Copies a chunk of input arriving at index `at`, when on.
    void append (const double* input, int at, int chunk);
    // Turns the copy up to inputFill into marks; `shiftedSamples` counts the
    // samples shifted out before index 0.
    void mark (int inputFill, int64_t shiftedSamples);
    // After a hop consumed `consumed` samples: the marks shift with the input,
    // and what the hop took into account is settled.
    void consume (int inputFillBefore, int consumed);
    // Another channel's input replaces the buffered copy: marks the hops have
    // taken into account keep them; input marked since is marked again, from
    // the detector's state where it began.
    void replaceHistory (const double* latest, int inputFill, int64_t shiftedSamples);

    // Below ratio 1 splicing skips material, so the next segment opens on the
    // onset; at 1 and above it repeats material, so the crossfade runs into the
    // onset once, and a used onset pushes later splices as far away as possible.
    // Uses up the mark it decides on.
    std::optional<int32_t> spliceOffset (const SpliceWindow& w);

    const double* marks() const { return copy.data(); }
    TransientState state() const { return { filter.state, current.fastEnvelope, current.slowEnvelope, current.inTransient }; }
    // Whether it has learnt the two states silence settles into; silent input
    // then moves it on without the filter.
    bool knowsSilentCycle() const { return silentCycle.known; }

private:
    double follow (TransientState& s, double filtered) const;
    void settle();
    bool skipSilence (int count);
    void learnSilentCycle();

    bool mode = true;
    std::vector<double> copy;
    // Input is turned into marks as it arrives, up to scanned; the hop
    // consumes marks up to settled.
    int scanned = 0;
    int settled = 0;
    TransientHighPass filter;
    // Each pair is { g, 1 - g } of a one-pole smoother.
    double attack[2] {};
    double hold[2] {};
    double slow[2] {};
    TransientState current;
    // The state at settled, to mark replaced input again.
    TransientState settledState;
    // Where the newest 1.0 mark lies in the input, in shifted samples' count:
    // no mark at or above a hop's scan range means no scan.
    int64_t newestMark = -1;
    // The two states the detector alternates between in silence, once it has
    // settled there.
    struct SilentCycle
    {
        bool known = false;
        TransientState states[2];
    } silentCycle;
};
