#pragma once

#include "ChannelHistory.h"
#include "PeriodMatch.h"
#include "SourceMap.h"

#include <cstdint>
#include <vector>

// The input's period lattice, on which the kept voice lays its grains:
// points a period apart, each knowing the period after it, whether the
// input was voiced there and the ratio the voice aimed at. Each period is
// the detector's (from the voice's map), refined by correlation of the
// waveform with itself, so the lattice follows glides and vibrato period by
// period, and searched wider where the detector lags behind a new note.
//
// A point's search is due a few milliseconds before the grains want the
// point, once its input has arrived. It is spread over the samples after
// that, a few lags each, so that no block carries a whole search (a new
// note's wide search sums tens of thousands of products). A point wanted
// before its search is done finishes it there and then, to the same result.
// A search reads only the input and the voice's map as they stood at its
// due sample (at the sample it is wanted, if earlier; when it starts, if the
// search before ran late), and the lattice works sample by sample, so it is
// the same however calls cut the input.
//
// Threads: prepare() allocates and runs on the message thread while no block
// is processed; everything else runs on the audio thread, or on any thread
// while stopped, and never allocates. Plain data: a copy prepared at the same
// rate is assigned without allocating.
class PeriodLattice
{
public:
    struct Point
    {
        // Between samples, in the kept voice's own time.
        double position = 0.0;
        double period = 0.0;
        double ratio = 1.0;
        bool voiced = false;
    };

    // What has been heard by the sample being made: the channel's input up
    // to it (`time`), and the voice's map, whose input counts are
    // `inputOffset` ahead of this time; and how far ahead of the latency the
    // grains read the input (after a rest).
    struct Heard
    {
        const ChannelHistory& history;
        int64_t time;
        const SourceMap* map;
        int64_t inputOffset;
        double lead;
    };

    // Input quieter than this (mean square) holds no period.
    static constexpr double quietPower = 1e-10;

    // [message] A point is wanted at the latest `wantedAfter` samples after
    // it has arrived; `unvoicedStep` is the spacing where the input is not
    // voiced.
    void prepare (double sampleRate, int wantedAfter, int unvoicedStep);
    // [any] The shortest period a voice has, and the longest, in samples.
    int shortest() const { return shortestPeriod; }
    int longest() const { return longestPeriod; }
    // [audio] A lattice starting at `position`, no voice heard before it.
    void restart (double position);
    // [audio] This sample's share of the searches.
    void advance (const Heard& heard);
    // [audio] The point after the one last taken (after a restart, the
    // starting point), its search finished.
    Point next (const Heard& heard);
    // [audio] The point next() gives next, where its search has ended.
    const Point* peek() const { return foundCount > 0 ? &found[static_cast<size_t> (foundFirst)] : nullptr; }

private:
    // Where a search looks: only at the detector's guess; around the
    // detector's period; around the voice's own; wide, for a new note.
    enum class Look
    {
        Guess,
        Detected,
        Own,
        Wide
    };

    enum class Stage
    {
        Waiting,
        Matching
    };

    int64_t work (const Heard& heard, int64_t products, bool wanted);
    int64_t dueAt (const Heard& heard);
    void start (const Heard& heard, int64_t when);
    void setUpMatch (const Heard& heard, Look next);
    void matched (const Heard& heard);
    void finish();
    double loudestNear (const Heard& heard, double around, double span) const;
    const double* matchStart (const Heard& heard) const;

    double sampleRate = 0.0;
    int shortestPeriod = 2;
    int longestPeriod = 2;
    int unvoicedHop = 1;
    int delay = 0;

    // Points found and not yet taken, oldest first.
    std::vector<Point> found;
    int foundFirst = 0;
    int foundCount = 0;

    // The point being searched: what its search read, at sample `at`, and
    // where it stands. The detector's period, whether it was only a guess,
    // and what the point before said.
    Point point;
    // Where the point before lies: a point never moves back past it.
    double previous = 0.0;
    Stage stage = Stage::Waiting;
    int64_t at = 0;
    bool voicedBefore = false;
    double lastPeriod = 2.0;
    SourceMap::Tuning tuning { 1.0, 0.0, false };
    double detected = 0.0;
    bool guess = false;
    Look look = Look::Detected;
    // Whether the voice's own period is looked at before the detector's.
    bool ownFirst = false;
    double position = 0.0;
    int64_t matchFrom = 0;
    PeriodSearch search;
    double period = 0.0;
    double correlation = 0.0;
    // For a point where no voice was heard before: whether the input it
    // waits for after it has been read from the detector, and how much.
    bool newVoiceTuned = false;
    double newVoiceHeard = 0.0;
    // Products the searches may still sum before the next sample's share.
    int64_t credit = 0;
};
