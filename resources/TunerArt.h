#pragma once

#include <juce_graphics/juce_graphics.h>

// The tuner's pieces. The housing is drawn by the background around the
// window and again by the glass over the window's right and bottom edges, so
// both are drawn by one function from the window's top-left corner.
void drawTunerHousing (juce::Graphics& g, juce::Point<float> window);
juce::Image drawTunerStrip();
juce::Image drawTunerGlass();
