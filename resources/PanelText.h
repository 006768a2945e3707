#pragma once

#include "../src/widgets/PanelFont.h"

// Printed text on the panel: small capitals with a little air between the
// letters, as on a hardware front plate.
inline juce::Font printFont (float height, bool bold = true, float tracking = 0.12f)
{
    auto font = panelFont (height, bold ? juce::Font::bold : juce::Font::plain);
    font.setExtraKerningFactor (tracking);
    return font;
}

// `text` is UTF-8.
inline void drawPrint (juce::Graphics& g, const char* text, const juce::Font& font, juce::Colour colour,
                       juce::Rectangle<float> area, juce::Justification justification)
{
    g.setFont (font);
    g.setColour (colour);
    g.drawText (juce::String::fromUTF8 (text), area, justification, false);
}
