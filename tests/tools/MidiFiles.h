#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <string>
#include <vector>

struct TimedMessage
{
    double seconds;
    juce::MidiMessage message;
};

// Writes a standard MIDI file at 480 ticks per quarter note; with no tempo
// event of their own, the times assume the standard 120 beats per minute.
void writeMidiFile (const std::string& path, const std::vector<std::vector<TimedMessage>>& tracks);
