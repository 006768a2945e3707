#include "SourceMap.h"

void SourceMap::add (const Hop& hop)
{
    hops[static_cast<size_t> (next)] = hop;
    next = (next + 1) % capacity;
    if (count < capacity)
        ++count;
}

// Newest first: the output hops follow one another without overlap.
std::optional<SourceMap::Source> SourceMap::sourceOf (int64_t outputSample) const
{
    for (int k = 1; k <= count; ++k)
    {
        const Hop& h = hops[static_cast<size_t> ((next - k + capacity) % capacity)];
        if (outputSample < h.outputStart)
            continue;
        const int64_t j = outputSample - h.outputStart;
        if (j >= h.count)
            return std::nullopt;
        // Segment position 0 is the previous segment's last sample; the
        // input copied into the segment starts at position 1.
        const double position = h.readPhase + static_cast<double> (j) * h.step;
        const double intoCrossfade = position - h.crossfadeStart;
        const bool fadedIn = intoCrossfade >= 0.5 * h.crossfade;
        const double input = fadedIn ? h.target + intoCrossfade : h.readStart + position;
        return Source { input, h.ratio, h.voiced };
    }
    return std::nullopt;
}
