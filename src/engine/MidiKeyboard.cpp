#include "MidiKeyboard.h"

#include "PitchEngine.h"

namespace
{
constexpr int noteOff = 0x80;
constexpr int noteOn = 0x90;
constexpr int programChange = 0xC0;
constexpr int channelPressure = 0xD0;
constexpr int pitchWheel = 0xE0;
constexpr int maxHeldNotes = 12;

// An empty stack publishes this; as a multiple of 12 it leaves only the bend.
constexpr int noKeyNote = 120;

int messageLength (int type)
{
    return type == programChange || type == channelPressure ? 2 : 3;
}

// Both wheel bytes are masked: a stray high bit in the second would
// otherwise push the bend far past the wheel's two semitones.
double wheelPosition (uint8_t low, uint8_t high)
{
    return ((low & 0x7F) + 128 * (high & 0x7F)) / 16383.0;
}

int findHeldNote (const PitchEngine& engine, int note)
{
    for (int i = 0; i < engine.heldNoteCount; ++i)
        if (engine.heldNotes[i] == note)
            return i;
    return -1;
}

void removeHeldNoteAt (PitchEngine& engine, int index)
{
    for (int i = index + 1; i < engine.heldNoteCount; ++i)
        engine.heldNotes[i - 1] = engine.heldNotes[i];
    --engine.heldNoteCount;
}

void publishKeyboardValue (PitchEngine& engine)
{
    const int note = engine.heldNoteCount > 0 ? engine.heldNotes[engine.heldNoteCount - 1] : noKeyNote;
    const double value = note % 12 + engine.pitchBend;
    engine.setKeyboardValue (value);
}

// False for the channel types that leave the keyboard untouched.
bool applyChannelMessage (PitchEngine& engine, const ChannelMessage& message)
{
    switch (message.type)
    {
        case pitchWheel:
            engine.pitchBend = pitchBendForWheel (message.value);
            return true;
        case noteOn:
        case noteOff:
            // Velocity is not examined: a note-on with velocity 0 still presses.
            updateHeldNotes (engine, message.type == noteOn, message.data1);
            return true;
        default:
            return false;
    }
}
} // namespace

std::optional<ChannelMessage> decodeChannelMessage (const uint8_t* data, int size)
{
    if (data == nullptr || size < 1 || data[0] < 0x80 || data[0] >= 0xF0)
        return std::nullopt;

    ChannelMessage message;
    message.type = data[0] & 0xF0;
    if (size < messageLength (message.type))
        return std::nullopt;

    message.data1 = data[1] & 0x7F;
    if (message.type == pitchWheel)
        message.value = wheelPosition (data[1], data[2]);
    return message;
}

void updateHeldNotes (PitchEngine& engine, bool pressed, int note)
{
    if (pressed && engine.heldNoteCount >= maxHeldNotes)
        return;

    const int index = findHeldNote (engine, note);
    if (index >= 0)
        removeHeldNoteAt (engine, index);

    if (pressed)
        engine.heldNotes[engine.heldNoteCount++] = (uint16_t) note;
}

double pitchBendForWheel (double value)
{
    return value * 4.0 - 2.0;
}

void applyMidiEvent (PitchEngine& engine, const uint8_t* data, int size)
{
    const auto message = decodeChannelMessage (data, size);
    if (! message || ! applyChannelMessage (engine, *message))
        return;
    publishKeyboardValue (engine);
}
