#pragma once

#include <juce_graphics/juce_graphics.h>

// Draws the part of `image` inside `source` unscaled, with the source's
// top-left corner at (x, y). Whatever of `source` lies outside the image
// stays undrawn; nothing is stretched to fill it.
inline void drawImageRegion (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> source, int x, int y)
{
    const auto inside = source.getIntersection (image.getBounds());
    if (inside.isEmpty())
        return;
    g.drawImageAt (image.getClippedImage (inside), x + inside.getX() - source.getX(), y + inside.getY() - source.getY());
}
