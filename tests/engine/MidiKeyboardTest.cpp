/*
 * Checks how raw MIDI bytes passed to applyMidiEvent change a PitchEngine's stack of held keys,
 * its pitch bend and the keyboard value it publishes into its voices, and how decodeChannelMessage
 * reads a message's type, key and length. Each keyboard case lists events with the value voice 0
 * must hold after each, then the held stack and bend expected at the end. The fixture's engine is
 * reused, so the loop clears its held count and bend before every run. Every case runs with one
 * and two active voices and at all sixteen channel shifts.
 */
#include "engine/PitchEngine.h"
#include "engine/MidiKeyboard.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
// Written into both voices before every event, so an event that must not
// publish shows up as a changed value.
constexpr double untouched = -99.0;
// The centre position 8192 gives 8192/16383 × 4 − 2 = (32768 − 32766)/16383, a little above zero
// rather than zero.
constexpr double centreBend = 2.0 / 16383.0;
// value × 4 − 2 cancels near the centre, so exact equality is too strict;
// this still tells the centre's 2/16383 apart from 0.
constexpr double tolerance = 1e-12;

struct Step
{
    std::vector<uint8_t> bytes;
    // In the cases below this reads as the top key's pitch class plus the bend: 60 gives 0, and 59
    // with a full bend gives 11 + 2 = 13.
    double published; // voice 0's keyboardValue after the event, or untouched
};

Step on (int note, double published) { return { { 0x90, (uint8_t) note, 100 }, published }; }
Step off (int note, double published) { return { { 0x80, (uint8_t) note, 0 }, published }; }
Step wheel (int position, double published)
{
    // Splits a 14-bit position into its low seven bits, then the next seven, so 16383 becomes
    // 0x7F, 0x7F and 8192 becomes 0x00, 0x40.
    return { { 0xE0, (uint8_t) (position & 0x7F), (uint8_t) (position >> 7) }, published };
}
// Voice 0 must still hold the marker after such an event.
Step ignored (std::vector<uint8_t> bytes) { return { std::move (bytes), untouched }; }

struct KeyboardCase
{
    const char* name;
    std::vector<Step> steps;
    std::vector<int> stack; // bottom first
    double bend;
};

// In the two full cases twelve keys are held, so the thirteenth press and a re-press of a held key
// are dropped, and the published value stays at 11.
const KeyboardCase keyboardCases[] = {
    { "release of the newest returns to the one below",
      { on (60, 0), on (64, 4), off (64, 0) }, { 60 }, 0.0 },
    { "re-press moves a held key to the top",
      { on (60, 0), on (64, 4), on (60, 0) }, { 64, 60 }, 0.0 },
    { "release of a key below the top keeps the top",
      { on (60, 0), on (62, 2), on (67, 7), off (62, 7) }, { 60, 67 }, 0.0 },
    { "release of a key not held publishes unchanged",
      { on (61, 1), off (70, 1) }, { 61 }, 0.0 },
    { "thirteenth press and re-press of a held key are ignored when full",
      { on (60, 0), on (61, 1), on (62, 2), on (63, 3), on (64, 4), on (65, 5),
        on (66, 6), on (67, 7), on (68, 8), on (69, 9), on (70, 10), on (71, 11),
        on (72, 11), on (60, 11), off (72, 11), off (71, 10) },
      { 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70 }, 0.0 },
    { "a dropped thirteenth key can be pressed once there is room",
      { on (60, 0), on (61, 1), on (62, 2), on (63, 3), on (64, 4), on (65, 5),
        on (66, 6), on (67, 7), on (68, 8), on (69, 9), on (70, 10), on (71, 11),
        on (77, 11), off (65, 11), on (77, 5) },
      { 60, 61, 62, 63, 64, 66, 67, 68, 69, 70, 71, 77 }, 0.0 },
    { "release with nothing held publishes the bend alone",
      { wheel (0, -2), off (60, -2) }, {}, -2.0 },
    { "wheel positions", { wheel (0, -2), wheel (8192, centreBend), wheel (16383, 2) }, {}, 2.0 },
    { "wheel adds to the held key's class",
      { on (64, 4), wheel (16383, 6), off (64, 2), on (59, 13) }, { 59 }, 2.0 },
    { "second wheel byte with its high bit set stays within the range",
      { { { 0xE0, 0x7F, 0xFF }, 2.0 } }, {}, 2.0 },
    { "velocity-0 note-on presses and only a note-off releases",
      { { { 0x90, 62, 0 }, 2 }, on (65, 5), { { 0x90, 65, 0 }, 5 }, off (65, 2), off (62, 0) },
      {}, 0.0 },
    { "note number high bit is ignored",
      { { { 0x90, 0x80 | 67, 100 }, 7 } }, { 67 }, 0.0 },
    { "other channel messages change nothing",
      { on (60, 0), wheel (16383, 2),
        ignored ({ 0xA0, 64, 100 }), ignored ({ 0xB0, 64, 127 }), ignored ({ 0xB0, 123, 0 }),
        ignored ({ 0xC0, 64 }), ignored ({ 0xD0, 100 }) },
      { 60 }, 2.0 },
    { "system messages and data bytes change nothing",
      { on (60, 0),
        ignored ({ 0xF0, 0x90, 64, 0xF7 }), ignored ({ 0xF2, 0x40, 0x40 }), ignored ({ 0xF8 }),
        ignored ({ 0xFF }), ignored ({ 64, 100 }), ignored ({ 0x00, 0x00, 0x40 }) },
      { 60 }, 0.0 },
    { "messages too short for their type change nothing",
      { on (60, 0), ignored ({ 0x90, 64 }), ignored ({ 0x80, 60 }), ignored ({ 0xE0, 0x7F }),
        ignored ({ 0x90 }), ignored ({}) },
      { 60 }, 0.0 },
    { "press and release may come on different channels",
      { { { 0x93, 64, 100 }, 4 }, { { 0x8A, 64, 0 }, 0 }, { { 0xE5, 0x00, 0x00 }, -2 } },
      {}, -2.0 },
};

// Moves a channel message's channel up by `shift`, so every case also runs on
// every channel while keeping any mix of channels within it.
std::vector<uint8_t> onChannel (std::vector<uint8_t> bytes, int shift)
{
    // Only channel status bytes 0x80 to 0xEF are moved. The shift wraps within the low nibble, so
    // 0x8A shifted by 7 becomes 0x81. System messages, data bytes and empty input pass through
    // unchanged.
    if (! bytes.empty() && bytes[0] >= 0x80 && bytes[0] < 0xF0)
        bytes[0] = (uint8_t) ((bytes[0] & 0xF0) | ((bytes[0] + shift) & 0x0F));
    return bytes;
}

struct MidiKeyboardTest : ::testing::Test
{
    MidiKeyboardTest() { engine.setup (44100.0, nullptr, lists); }

    std::vector<int> heldStack() const
    {
        // Copies the first heldNoteCount entries, bottom first, to compare with a case's stack.
        return { engine.heldNotes, engine.heldNotes + engine.heldNoteCount };
    }

    ChoiceLists lists;
    PitchEngine engine;
};
} // namespace

TEST_F (MidiKeyboardTest, HeldKeysWheelAndPublishing)
{
    for (const auto& c : keyboardCases)
        for (int voiceCount = 1; voiceCount <= 2; ++voiceCount)
            for (int shift = 0; shift < 16; ++shift)
            {
                SCOPED_TRACE (::testing::Message() << c.name << ", voices " << voiceCount << ", channel shift " << shift);
                // Without this reset, keys and wheel left over from the previous case, voice count
                // or shift would carry into this run.
                engine.heldNoteCount = 0;
                engine.pitchBend = 0.0;
                engine.activeVoiceCount = voiceCount;

                for (size_t i = 0; i < c.steps.size(); ++i)
                {
                    SCOPED_TRACE (::testing::Message() << "event " << i);
                    // Two voices are active only while the marker is written, so voice 1 holds it
                    // too. With one voice active, voice 1 must then keep the marker, which the
                    // second check below tests.
                    engine.activeVoiceCount = 2;
                    engine.setKeyboardValue (untouched);
                    engine.activeVoiceCount = voiceCount;

                    const auto bytes = onChannel (c.steps[i].bytes, shift);
                    applyMidiEvent (engine, bytes.data(), (int) bytes.size());

                    EXPECT_NEAR (engine.voices[0].currentSettings().rule.keyboardValue, c.steps[i].published, tolerance);
                    EXPECT_NEAR (engine.voices[1].currentSettings().rule.keyboardValue,
                                 voiceCount == 2 ? c.steps[i].published : untouched, tolerance);
                }
                EXPECT_EQ (heldStack(), c.stack);
                EXPECT_NEAR (engine.pitchBend, c.bend, tolerance);
            }
}

TEST (MidiDecodeTest, TypeKeyAndLength)
{
    struct Case
    {
        std::vector<uint8_t> bytes;
        bool decodes;
        int type;
        int data1;
    };
    // Note-off, program change and channel pressure decode. A two-byte control change or key
    // pressure is too short and does not decode. 0xBC read as a key gives 60, since its high bit
    // is dropped. Status bytes below 0x80 or from 0xF0 up give nothing.
    const Case cases[] = {
        { { 0x9F, 60, 0 }, true, 0x90, 60 },
        { { 0x85, 0xBC, 0 }, true, 0x80, 60 },
        { { 0xC3, 5 }, true, 0xC0, 5 },
        { { 0xD0, 100 }, true, 0xD0, 100 },
        { { 0xB0, 7 }, false, 0, 0 },
        { { 0xA0, 60 }, false, 0, 0 },
        { { 0xC0 }, false, 0, 0 },
        { { 0x7F, 60, 0 }, false, 0, 0 },
        { { 0xF0, 60, 0 }, false, 0, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "status " << (int) c.bytes[0] << ", size " << c.bytes.size());
        const auto message = decodeChannelMessage (c.bytes.data(), (int) c.bytes.size());
        ASSERT_EQ (message.has_value(), c.decodes);
        if (! message)
            continue;
        EXPECT_EQ (message->type, c.type);
        EXPECT_EQ (message->data1, c.data1);
    }
    // A null buffer decodes to nothing even when a length is given.
    EXPECT_FALSE (decodeChannelMessage (nullptr, 3));
}
