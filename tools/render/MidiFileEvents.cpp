#include "MidiFileEvents.h"

#include "ToolError.h"

#include <cmath>

namespace
{
std::string pathOf (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

void addChannelEvents (const juce::MidiMessageSequence& track, double sampleRate, juce::MidiMessageSequence& merged)
{
    for (const auto* event : track)
    {
        const auto& message = event->message;
        if (message.getRawDataSize() < 1 || message.getRawData()[0] < 0x80 || message.getRawData()[0] >= 0xF0)
            continue;
        juce::MidiMessage atSample (message);
        atSample.setTimeStamp ((double) std::llround (message.getTimeStamp() * sampleRate));
        merged.addEvent (atSample);
    }
}
} // namespace

juce::MidiMessageSequence loadMidiEvents (const juce::File& file, double sampleRate)
{
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        throw ioError ("cannot read the MIDI file " + pathOf (file) + ": "
                       + stream.getStatus().getErrorMessage().toStdString());

    // Note-offs only where the file has them: the keys are held as played.
    juce::MidiFile midiFile;
    if (! midiFile.readFrom (stream, false))
        throw ioError ("cannot read the MIDI file " + pathOf (file) + ": not a standard MIDI file");
    midiFile.convertTimestampTicksToSeconds();

    juce::MidiMessageSequence merged;
    for (int track = 0; track < midiFile.getNumTracks(); ++track)
        addChannelEvents (*midiFile.getTrack (track), sampleRate, merged);
    return merged;
}

void BlockEvents::collect (juce::int64 blockStart, int frames, juce::MidiBuffer& block)
{
    block.clear();
    const double blockEnd = (double) (blockStart + frames);
    for (; next < events.getNumEvents(); ++next)
    {
        const auto& message = events.getEventPointer (next)->message;
        if (message.getTimeStamp() >= blockEnd)
            return;
        block.addEvent (message, (int) (juce::jmax ((juce::int64) message.getTimeStamp(), blockStart) - blockStart));
    }
}
