#pragma once

#include <juce_graphics/juce_graphics.h>

// The 600 x 400 front plate: every label, frame and recess sits where the
// controller places the control it belongs to.
juce::Image drawBackground();
