/*
 * Picks one frame of a vertical filmstrip from the slider position and draws that frame unscaled
 * at the control's corner; nothing is drawn while no filmstrip is set.
 */
#include "KnobLookAndFeelNormal.h"

#include "ImageBlit.h"
#include "PanelFont.h"

KnobLookAndFeelNormal::KnobLookAndFeelNormal()
{
    // Text the framework draws for this control uses the panel's typeface too.
    setDefaultSansSerifTypefaceName (panelTypefaceName);
}

int KnobLookAndFeelNormal::frameIndexFor (int frameCount, float sliderPos)
{
    // With 91 frames, position 1.0 gives 90.4, which truncates to frame 90, while 0.99 gives 89.5,
    // which truncates to frame 89.
    return (int) (((double) frameCount - 0.6) * (double) sliderPos);
}

void KnobLookAndFeelNormal::drawRotarySlider (juce::Graphics& g, int x, int y, int, int, float sliderPos,
                                              float, float, juce::Slider&)
{
    if (filmstrip == nullptr)
        return;
    const int frame = frameIndexFor (frameCount, sliderPos);
    drawImageRegion (g, *filmstrip, { 0, frame * frameHeight, filmstrip->getWidth(), frameHeight }, x, y);
}
