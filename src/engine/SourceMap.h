#pragma once

#include <array>
#include <cstdint>
#include <optional>

// Where a voice's output came from: for each hop, the output samples it
// made and the stretch of input it read them from.
//
// Output sample n is the n-th sample the voice returned, and input sample i
// the i-th it was given, both counted from 0 since the voice was prepared or
// reset (input before the first is the silence it pretends at alignment).
// A hop's output sample j reads the spliced stream at position
// readPhase + j * step, where position p is input sample readStart + p up
// to the crossfade (p < crossfadeStart) and target + p - crossfadeStart
// after it (the run the crossfade moves into) once that weighs more.
//
// Not thread-safe: written by the voice as it runs its hops, read on the
// same thread. Holds the latest hops in a fixed ring; never allocates.
class SourceMap
{
public:
    struct Hop
    {
        int64_t outputStart = 0;
        int count = 0;
        // Input position of the segment's position 0, between samples.
        double readStart = 0.0;
        double readPhase = 0.0;
        double step = 1.0;
        // Where in the segment the crossfade starts, and the input position
        // it fades into there.
        int crossfadeStart = 0;
        int crossfade = 0;
        double target = 0.0;
        // The ratio the voice aimed at; step differs from it by the whole-
        // sample rounding of the hop.
        double ratio = 1.0;
        // Whether the last pitch detection before the hop found a period.
        bool voiced = false;
    };

    // Where an output sample came from.
    struct Source
    {
        // Input position, between samples.
        double input;
        double ratio;
        bool voiced;
    };

    void clear() { count = 0; }
    void add (const Hop& hop);
    // Empty when the sample is silence before the first hop, or older than
    // the hops held. Holds more hops than the voice's latency spans at any
    // ratio, so every output sample the voice is about to return is found.
    std::optional<Source> sourceOf (int64_t outputSample) const;

    static constexpr int capacity = 64;

private:
    std::array<Hop, capacity> hops {};
    int next = 0;
    int count = 0;
};
