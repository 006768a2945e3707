#pragma once

#include <cstdint>

class PitchEngine;

// Turns one MIDI event into the voices' keyboardValue (held keys and wheel).
void applyMidiEvent (PitchEngine& engine, const uint8_t* data, int size);
