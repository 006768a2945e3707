#pragma once

#include "engine/MidiKeyboard.h"
#include "engine/PitchEngine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace enginetest
{
// Something done to the engine between blocks, before the block that holds
// sample `at`.
struct Event
{
    double seconds;
    std::function<void (PitchEngine&)> apply;
};

inline Event setParameter (double seconds, int index, float value)
{
    return { seconds, [=] (PitchEngine& e) { e.setParameterValue (index, value); } };
}

inline Event pressKey (double seconds, int note)
{
    return { seconds, [=] (PitchEngine& e) {
        const uint8_t on[] { 0x90, static_cast<uint8_t> (note), 100 };
        applyMidiEvent (e, on, 3);
    } };
}

// position 0 .. 16383; 16383 is two semitones up, 0 two down.
inline Event moveWheel (double seconds, int position)
{
    return { seconds, [=] (PitchEngine& e) {
        const uint8_t wheel[] { 0xE0, static_cast<uint8_t> (position & 0x7F), static_cast<uint8_t> (position >> 7) };
        applyMidiEvent (e, wheel, 3);
    } };
}

// Runs the same input into both channels, blockSize samples at a time, and
// returns both outputs.
struct EngineRun
{
    std::vector<double> left, right;

    EngineRun (PitchEngine& engine, const std::vector<double>& input, int blockSize, double sampleRate,
               std::vector<Event> events = {})
        : left (input.size()), right (input.size())
    {
        size_t next = 0;
        for (size_t start = 0; start < input.size(); start += static_cast<size_t> (blockSize))
        {
            const size_t count = std::min (input.size() - start, static_cast<size_t> (blockSize));
            while (next < events.size() && events[next].seconds * sampleRate < static_cast<double> (start + count))
                events[next++].apply (engine);
            const double* inputs[2] = { input.data() + start, input.data() + start };
            double* outputs[2] = { left.data() + start, right.data() + start };
            engine.process (inputs, static_cast<int> (count), outputs);
        }
    }
};
} // namespace enginetest
