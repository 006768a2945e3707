#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Draws a knob as one frame of a vertical filmstrip, unscaled.
class KnobLookAndFeelNormal : public juce::LookAndFeel_V4
{
public:
    KnobLookAndFeelNormal();

    // The frame shown at a slider position 0..1: the last frame appears only
    // at the very end of the range.
    static int frameIndexFor (int frameCount, float sliderPos);

    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    std::unique_ptr<juce::Image> filmstrip;
    int frameCount = 0;
    int frameHeight = 70;
};
