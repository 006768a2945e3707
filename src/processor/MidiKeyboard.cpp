/*
 * Defines the per-event MIDI entry point that the processor calls for every event in a block.
 */
#include "MidiKeyboard.h"

#include "../engine/PitchEngine.h"

void applyMidiEvent (PitchEngine&, const uint8_t*, int)
{
}
