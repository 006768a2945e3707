// How the renderer reads a MIDI file and hands its events to the blocks.

#include "MidiFiles.h"
#include "ToolRunner.h"

#include "render/MidiFileEvents.h"
#include "render/ToolError.h"

#include <gtest/gtest.h>

namespace
{
using juce::MidiMessage;

// One delivered event reduced to its sample offset within the block and its status byte;
// operator== lets vectors of them be compared with EXPECT_EQ.
struct Delivered
{
    int offset;
    int status;
    bool operator== (const Delivered& other) const { return offset == other.offset && status == other.status; }
};

std::vector<Delivered> contents (const juce::MidiBuffer& buffer)
{
    std::vector<Delivered> result;
    // The buffer is read in its own iteration order, so the expected vectors also fix the order of
    // events within each block.
    for (const auto event : buffer)
        result.push_back ({ event.samplePosition, event.data[0] });
    return result;
}
} // namespace

// Tempo and system events stay out; the rest of both tracks merge in time,
// with a 60 bpm tempo map making a quarter note a second.
TEST (MidiFileEvents, ChannelEventsOfAllTracksInSamples)
{
    ScratchFolder folder;
    // The writer counts 960 ticks per second. Under the 60 bpm tempo map a 480-tick quarter lasts
    // one second, so events written at 0.25, 0.5 and 1.0 s land at 0.5, 1 and 2 s; at 48 kHz that
    // is 24000, 48000 and 96000 samples.
    writeMidiFile (folder.path ("two.mid"), {
        { { 0.0, MidiMessage::tempoMetaEvent (1000000) }, { 0.0, MidiMessage::createSysExMessage ("\x01\x02", 2) },
          { 0.5, MidiMessage::noteOn (1, 60, (juce::uint8) 100) } },
        { { 0.25, MidiMessage::pitchWheel (2, 16383) }, { 1.0, MidiMessage::noteOff (3, 60) } },
    });

    const struct
    {
        double sampleRate;
        std::vector<double> times;
    } cases[] = { { 48000.0, { 24000.0, 48000.0, 96000.0 } }, { 44100.0, { 22050.0, 44100.0, 88200.0 } } };
    for (const auto& c : cases)
    {
        const auto events = loadMidiEvents (juce::File (folder.path ("two.mid")), c.sampleRate);
        ASSERT_EQ (events.getNumEvents(), 3);
        // Status bytes in time order: pitch wheel on channel 2 (0xE1), note on on channel 1
        // (0x90), note off on channel 3 (0x82). The low nibble is the channel minus one.
        const int statuses[] = { 0xE1, 0x90, 0x82 };
        for (int i = 0; i < 3; ++i)
        {
            // Exact equality, since each expected time is a whole number of samples.
            EXPECT_EQ (events.getEventPointer (i)->message.getTimeStamp(), c.times[(size_t) i]);
            EXPECT_EQ (events.getEventPointer (i)->message.getRawData()[0], statuses[i]);
        }
    }
}

TEST (MidiFileEvents, MissingOrMalformedFilesAreIoErrors)
{
    ScratchFolder folder;
    writeText (folder.path ("text.mid"), "MThd but not really");
    // A file that is absent and one whose content is not a valid MIDI file must both raise the
    // same I/O error.
    for (const auto& name : { "absent.mid", "text.mid" })
    {
        try
        {
            loadMidiEvents (juce::File (folder.path (name)), 44100.0);
            // Reached only when loading did not throw.
            ADD_FAILURE() << "read " << name;
        }
        catch (const ToolError& error)
        {
            EXPECT_EQ (error.exitCode, ioErrorCode);
            EXPECT_NE (std::string (error.what()).find ("cannot read the MIDI file"), std::string::npos);
        }
    }
}

TEST (MidiFileEvents, EachEventInTheBlockHoldingItsTime)
{
    juce::MidiMessageSequence events;
    // The note number grows with each event added, so the six events are distinct notes; only
    // offsets and statuses are compared, though.
    for (const double sample : { 0.0, 511.0, 512.0, 1500.0, 1500.0, 9000.0 })
        events.addEvent (MidiMessage::noteOn (1, 60 + (int) events.getNumEvents(), 1.0f).withTimeStamp (sample));

    // Each block holds the events with times in [start, start + length), placed at their time
    // minus the start. 1500 lands at 1500 - 1024 = 476 in the third block. The fourth block is
    // empty, so collect must clear the reused buffer first.
    BlockEvents blocks (events);
    juce::MidiBuffer buffer;
    const std::vector<std::vector<Delivered>> expected = {
        { { 0, 0x90 }, { 511, 0x90 } }, { { 0, 0x90 } }, { { 476, 0x90 }, { 476, 0x90 } }, {},
    };
    for (size_t block = 0; block < expected.size(); ++block)
    {
        blocks.collect ((juce::int64) block * 512, 512, buffer);
        EXPECT_EQ (contents (buffer), expected[block]) << "block " << block;
    }
    // A start that jumps from 2048 to 8800: 9000 - 8800 = 200.
    blocks.collect (8800, 300, buffer);
    EXPECT_EQ (contents (buffer), (std::vector<Delivered> { { 200, 0x90 } }));
}

// The one-pass conversion gives the times JUCE's own tick conversion gives,
// through tempo changes and time signatures spread over two tracks.
TEST (MidiFileEvents, TimesAgreeWithJucesConversion)
{
    ScratchFolder folder;
    std::vector<TimedMessage> tempi, notes;
    for (int k = 0; k < 40; ++k)
    {
        // Nine tempi and changing time signatures in the first track, together with a channel
        // note, so both tracks carry channel events.
        tempi.push_back ({ 0.37 * k, MidiMessage::tempoMetaEvent (300000 + 17011 * (k % 9)) });
        tempi.push_back ({ 0.37 * k + 0.1, MidiMessage::timeSignatureMetaEvent (3 + k % 3, 4) });
        tempi.push_back ({ 0.37 * k + 0.2, MidiMessage::noteOn (2, 40 + k, (juce::uint8) 90) });
        // The notes are spaced 0.29 s apart against the 0.37 s of the tempo changes, so they fall
        // at many points between changes.
        notes.push_back ({ 0.29 * k, MidiMessage::noteOn (1, 60 + k % 12, (juce::uint8) 100) });
        notes.push_back ({ 0.29 * k + 0.37, MidiMessage::noteOff (1, 60 + k % 12) });
    }
    writeMidiFile (folder.path ("map.mid"), { tempi, notes });

    juce::FileInputStream stream (juce::File (folder.path ("map.mid")));
    juce::MidiFile reference;
    ASSERT_TRUE (reference.readFrom (stream, false));
    // JUCE's own reader and tick-to-seconds conversion serve as the reference.
    reference.convertTimestampTicksToSeconds();
    std::vector<std::pair<double, int>> expected, loaded;
    for (int track = 0; track < reference.getNumTracks(); ++track)
        for (const auto* event : *reference.getTrack (track))
            if (! event->message.isMetaEvent())
                expected.push_back ({ (double) std::llround (event->message.getTimeStamp() * 48000.0), event->message.getNoteNumber() });

    const auto events = loadMidiEvents (juce::File (folder.path ("map.mid")), 48000.0);
    for (const auto* event : events)
        loaded.push_back ({ event->message.getTimeStamp(), event->message.getNoteNumber() });
    // Both lists are sorted, so only the set of (time, note) pairs must agree, not the order
    // across tracks.
    std::sort (expected.begin(), expected.end());
    std::sort (loaded.begin(), loaded.end());
    EXPECT_EQ (loaded, expected);
}
