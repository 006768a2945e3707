#include "ViewLookAndFeelNormal.h"

#include "ImageBlit.h"
#include "PanelFont.h"

ViewLookAndFeelNormal::ViewLookAndFeelNormal()
{
    // Text the framework draws for this control uses the panel's typeface too.
    setDefaultSansSerifTypefaceName (panelTypefaceName);
}

void ViewLookAndFeelNormal::drawButtonBackground (juce::Graphics& g, juce::Button&, const juce::Colour&, bool, bool)
{
    if (image == nullptr || opacity <= 0.0)
        return;
    g.setOpacity ((float) opacity);
    drawImageRegion (g, *image, { sourceX, sourceY, width, height }, 0, 0);
}
