#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The channel events of a standard MIDI file, all tracks merged, with
// timestamps in samples at the given rate (tempo changes honoured).
// Throws an I/O error for a missing or malformed file.
juce::MidiMessageSequence loadMidiEvents (const juce::File& file, double sampleRate);

// Hands out the events of consecutive blocks, each at its offset in its block.
class BlockEvents
{
public:
    explicit BlockEvents (const juce::MidiMessageSequence& events) : events (events) {}

    // Fills `block` with the events in [blockStart, blockStart + frames);
    // blocks must come in order.
    void collect (juce::int64 blockStart, int frames, juce::MidiBuffer& block);

private:
    const juce::MidiMessageSequence& events;
    int next = 0;
};
