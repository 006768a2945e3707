#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Draws a rectangle of its image at the view's top-left corner, unscaled;
// the tuner moves that rectangle to slide its strip.
class ViewLookAndFeelNormal : public juce::LookAndFeel_V4
{
public:
    ViewLookAndFeelNormal();

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;

    double opacity = 1.0;
    std::unique_ptr<juce::Image> image;
    int width = 0;
    int height = 0;
    int sourceX = 0;
    int sourceY = 0;
};
