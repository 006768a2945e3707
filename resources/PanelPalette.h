#pragma once

#include <juce_graphics/juce_graphics.h>

// The panel's colours: graphite surfaces, warm white print and one amber
// accent that marks everything that moves or can be turned.
namespace palette
{
const juce::Colour panelTop (0xff2c3036);
const juce::Colour panelBottom (0xff1e2125);
const juce::Colour headerFill (0xff16181b);
const juce::Colour insetFill (0xff212429);
const juce::Colour edgeLight (0xff3f454d);
const juce::Colour edgeDark (0xff0d0e10);
const juce::Colour print (0xffe6e1d6);
const juce::Colour printDim (0xff8c9299);
const juce::Colour amber (0xfff2aa45);
const juce::Colour amberDeep (0xffc7822a);
const juce::Colour frameFill (0xff15171a);
const juce::Colour displayTop (0xff13171a);
const juce::Colour displayBottom (0xff0a0c0e);
const juce::Colour housing (0xff111315);
const juce::Colour mark (0xffff5b3a);
} // namespace palette
