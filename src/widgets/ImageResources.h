#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>

// Decodes the embedded PNG named `name` ("bg1_png", "knobpolar_png",
// "meter2fill_png", "meterover_png") through the image cache. An unknown
// name or undecodable data gives a null image, never a null pointer.
std::unique_ptr<juce::Image> loadImageResource (const char* name);
