#pragma once

#include <juce_graphics/juce_graphics.h>

// The knob filmstrip: 91 frames of 60 x 60 stacked from top to bottom, the
// pointer turning from lower left (frame 0) to lower right (frame 90).
juce::Image drawKnobFilmstrip();

// The angle of the pointer at a position 0..1, clockwise from straight up.
float knobAngleAt (float position);
