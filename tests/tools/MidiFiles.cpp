/*
 * Builds a MIDI file from tracks of events timed in seconds, converting each time to ticks at a
 * fixed rate, then writes it to disk and fails the current test if it cannot.
 */
#include "MidiFiles.h"

#include <gtest/gtest.h>

namespace
{
constexpr int ticksPerQuarter = 480;
// At 120 bpm, 960 ticks per second; 0.5 s becomes 480 ticks.
constexpr double ticksPerSecond = ticksPerQuarter * 2.0;
} // namespace

void writeMidiFile (const std::string& path, const std::vector<std::vector<TimedMessage>>& tracks)
{
    juce::MidiFile file;
    file.setTicksPerQuarterNote (ticksPerQuarter);
    for (const auto& track : tracks)
    {
        juce::MidiMessageSequence sequence;
        for (const auto& [seconds, message] : track)
            sequence.addEvent (message, seconds * ticksPerSecond);
        file.addTrack (sequence);
    }
    juce::File target (path);
    // juce::FileOutputStream appends to an existing file, so the old file is deleted first.
    target.deleteFile();
    juce::FileOutputStream stream (target);
    ASSERT_TRUE (stream.openedOk() && file.writeTo (stream)) << path;
}
