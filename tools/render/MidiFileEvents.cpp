#include "MidiFileEvents.h"

#include "ToolError.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
std::string pathOf (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

bool isChannelEvent (const juce::MidiMessage& message)
{
    return message.getRawDataSize() >= 1 && message.getRawData()[0] >= 0x80 && message.getRawData()[0] < 0xF0;
}

// Ticks per quarter note, or SMPTE frames per second and ticks per frame:
// none of them may be zero.
bool hasTimeBase (short timeFormat)
{
    return timeFormat > 0 || (timeFormat < 0 && (timeFormat & 0xff) != 0 && (timeFormat >> 8) != 0);
}

// Far past any render, and still exact as a double and within llround.
constexpr double latestSample = 9007199254740992.0;

// Timestamps still in ticks.
struct TickEvents
{
    std::vector<const juce::MidiMessage*> channelEvents;
    std::vector<const juce::MidiMessage*> tempoMap; // tempo and time-signature events
};

// All tracks' events, each list sorted once. The sort is stable, so events
// at the same tick keep the order of their tracks.
TickEvents collectInTickOrder (const juce::MidiFile& midiFile)
{
    TickEvents events;
    for (int track = 0; track < midiFile.getNumTracks(); ++track)
        for (const auto* event : *midiFile.getTrack (track))
        {
            if (isChannelEvent (event->message))
                events.channelEvents.push_back (&event->message);
            else if (event->message.isTempoMetaEvent() || event->message.isTimeSignatureMetaEvent())
                events.tempoMap.push_back (&event->message);
        }
    const auto byTick = [] (const juce::MidiMessage* a, const juce::MidiMessage* b) { return a->getTimeStamp() < b->getTimeStamp(); };
    std::stable_sort (events.channelEvents.begin(), events.channelEvents.end(), byTick);
    std::stable_sort (events.tempoMap.begin(), events.tempoMap.end(), byTick);
    return events;
}

// Ticks to seconds in one pass over the tempo map, for ticks that come in
// order. The sums are the ones juce::MidiFile::convertTimestampTicksToSeconds
// forms, term by term (a time signature, too, ends one term), so the times
// agree with it to the bit: a tempo change governs the ticks after it, and
// 120 bpm holds before the first.
class TickClock
{
public:
    TickClock (short timeFormat, const std::vector<const juce::MidiMessage*>& tempoMap)
        : timeFormat (timeFormat), tempoMap (tempoMap), tickLength (1.0 / (timeFormat & 0x7fff)),
          secondsPerTick (0.5 * tickLength)
    {
    }

    double secondsAt (double tick)
    {
        if (timeFormat < 0)
            return tick / (-(timeFormat >> 8) * (timeFormat & 0xff));
        for (; next < tempoMap.size() && tempoMap[next]->getTimeStamp() < tick; ++next)
        {
            const auto& change = *tempoMap[next];
            secondsBefore += (change.getTimeStamp() - lastChange) * secondsPerTick;
            lastChange = change.getTimeStamp();
            if (change.isTempoMetaEvent())
                secondsPerTick = tickLength * change.getTempoSecondsPerQuarterNote();
        }
        return secondsBefore + (tick - lastChange) * secondsPerTick;
    }

private:
    short timeFormat;
    const std::vector<const juce::MidiMessage*>& tempoMap;
    double tickLength;
    double secondsPerTick;
    double secondsBefore = 0.0;
    double lastChange = 0.0;
    size_t next = 0;
};
} // namespace

juce::MidiMessageSequence loadMidiEvents (const juce::File& file, double sampleRate)
{
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        throw ioError ("cannot read the MIDI file " + pathOf (file) + ": "
                       + stream.getStatus().getErrorMessage().toStdString());

    // Note-offs only where the file has them: the keys are held as played.
    juce::MidiFile midiFile;
    if (! midiFile.readFrom (stream, false) || ! hasTimeBase (midiFile.getTimeFormat()))
        throw ioError ("cannot read the MIDI file " + pathOf (file) + ": not a standard MIDI file");

    const TickEvents events = collectInTickOrder (midiFile);
    TickClock clock (midiFile.getTimeFormat(), events.tempoMap);
    juce::MidiMessageSequence merged;
    for (const auto* message : events.channelEvents)
    {
        const double sample = (double) std::llround (std::min (clock.secondsAt (message->getTimeStamp()) * sampleRate, latestSample));
        // Appending in time order costs nothing more per event.
        merged.addEvent (message->withTimeStamp (sample));
    }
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
