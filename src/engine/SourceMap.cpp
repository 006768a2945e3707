/*
 * Keeps the latest hops in a fixed ring and answers lookups by walking it from the newest hop back
 * to the oldest. `next` is the slot the next hop goes into and `count` how many slots hold hops,
 * so once the ring is full, add() overwrites the oldest. tuningAt() takes the newest hop already
 * due, and sourceOf() maps an output sample through the newest hop that starts at or before it.
 */
#include "SourceMap.h"

#include <algorithm>

void SourceMap::prepare (int newCapacity)
{
    capacity = newCapacity;
    hops.assign (static_cast<size_t> (capacity), Hop {});
    next = count = 0;
}

void SourceMap::add (const Hop& hop)
{
    // With no room (before prepare() or after prepare(0)) hops are dropped, which also keeps the
    // modulo below from dividing by zero.
    if (capacity == 0)
        return;
    hops[static_cast<size_t> (next)] = hop;
    next = (next + 1) % capacity;
    if (count < capacity)
        ++count;
}

std::optional<SourceMap::Tuning> SourceMap::tuningAt (int64_t inputCount) const
{
    for (int k = 1; k <= count; ++k)
    {
        // k = 1 is the newest hop; adding capacity keeps the index non-negative, as k never
        // exceeds capacity: capacity 4, next 1 gives slots 0, 3, 2, 1.
        const Hop& h = hops[static_cast<size_t> ((next - k + capacity) % capacity)];
        if (h.dueAt <= inputCount)
            return Tuning { h.ratio, h.detectedHz, h.voiced };
    }
    return std::nullopt;
}

// Newest first: the output hops follow one another without overlap.
std::optional<SourceMap::Source> SourceMap::sourceOf (int64_t outputSample, int64_t dueBy) const
{
    for (int k = 1; k <= count; ++k)
    {
        const Hop& h = hops[static_cast<size_t> ((next - k + capacity) % capacity)];
        if (outputSample < h.outputStart)
            continue;
        const int64_t j = outputSample - h.outputStart;
        // Hops do not overlap, so only this hop can hold the sample; past its count or due too
        // late, older hops are not searched.
        if (j >= h.count || h.dueAt > dueBy)
            return std::nullopt;
        // Segment position 0 is the previous segment's last sample; the
        // input copied into the segment starts at position 1.
        const double position = h.readPhase + static_cast<double> (j) * h.step;
        const double intoCrossfade = position - h.crossfadeStart;
        // Crossfade 64 and position 16 samples past its start gives weight 0.25.
        const double weight = intoCrossfade > 0.0 ? std::min (1.0, intoCrossfade / h.crossfade) : 0.0;
        return Source { h.readStart + position, h.target + intoCrossfade, weight, h.ratio, h.voiced };
    }
    return std::nullopt;
}
