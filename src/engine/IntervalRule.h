#pragma once

#include "RatioMode.h"

// What the settings make of a detected note: the pitch ratio a voice is to
// shift by. The engine builds it from the parameters and the MIDI keyboard;
// the voice asks it for a ratio at each pitch detection.
struct IntervalRule
{
    RatioMode mode = RatioMode::Fixed;
    // The harmony choice, 0..5, for RatioMode::Harmony.
    int harmonyRow = -1;
    // 12 - the Key's index, for RatioMode::Harmony.
    int keyOffset = 0;
    int semitones = -1;
    // Semitones, -1..1, bending any mode's ratio.
    double detune = 0.0;
    // Semitones from the held keys and the wheel, 0 = C, for the keyboard modes.
    double keyboardValue = 0.0;

    // The ratio for a detected note (0 = A .. 11); a fixed interval ignores it.
    double ratioFor (int note) const;
    // Whether each detection can change the ratio; a fixed interval's ratio
    // changes only with the settings.
    bool followsNote() const { return mode != RatioMode::Fixed; }
    bool sameSettings (const IntervalRule& other) const;
};

// The steps of a rule, for the range every rule's ratios fall in.
double keyboardModuRatio (int semitones, double keyboardValue);
double detuned (double ratio, double detune);
