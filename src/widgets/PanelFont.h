#pragma once

#include <juce_graphics/juce_graphics.h>

// The one typeface of the panel, named so that the drawn art, the controls'
// text and the tests render the same glyphs on every machine that has it.
inline constexpr const char* panelTypefaceName = "DejaVu Sans";

inline juce::Font panelFont (float height, int styleFlags = juce::Font::plain)
{
    return juce::Font (panelTypefaceName, height, styleFlags);
}

