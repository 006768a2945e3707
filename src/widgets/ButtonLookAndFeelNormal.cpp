#include "ButtonLookAndFeelNormal.h"

#include "ImageBlit.h"
#include "PanelFont.h"

ButtonLookAndFeelNormal::ButtonLookAndFeelNormal()
{
    // Text the framework draws for this control uses the panel's typeface too.
    setDefaultSansSerifTypefaceName (panelTypefaceName);
}

void ButtonLookAndFeelNormal::drawButtonBackground (juce::Graphics& g, juce::Button&, const juce::Colour&, bool, bool)
{
    if (image == nullptr)
        return;
    drawImageRegion (g, *image, image->getBounds(), 0, 0);
}
