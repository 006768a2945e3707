#pragma once

#include <cstdint>
#include <optional>

class PitchEngine;

// One channel message, channel bits cleared from the type.
struct ChannelMessage
{
    int type = 0;
    int data1 = 0;
    double value = 0.0; // pitch-wheel position, 0..1
};

// Empty for anything but a complete channel message (status 0x80..0xEF).
std::optional<ChannelMessage> decodeChannelMessage (const uint8_t* data, int size);

// The held keys, newest on top: a press moves a held key to the top; with
// twelve keys held a press is ignored, even of a key already held.
void updateHeldNotes (PitchEngine& engine, bool pressed, int note);

// Semitones, -2..+2, for a wheel position 0..1.
double pitchBendForWheel (double value);

// Turns one MIDI event into the voices' keyboardValue (held keys and wheel).
void applyMidiEvent (PitchEngine& engine, const uint8_t* data, int size);
