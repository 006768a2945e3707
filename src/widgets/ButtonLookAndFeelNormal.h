#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Draws a button as its whole image; without an image it draws nothing.
class ButtonLookAndFeelNormal : public juce::LookAndFeel_V4
{
public:
    ButtonLookAndFeelNormal();

    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;

    std::unique_ptr<juce::Image> image;
};
