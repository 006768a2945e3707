#pragma once

#include "../parameters/pkControl.h"
#include "ViewLookAndFeelNormal.h"

#include <memory>

// A picture, a part of a picture or a text that shows but takes no input:
// the background, the version label and the tuner's strip and glass.
class pkView : public pkControl
{
public:
    pkView (int x, int y, int width, int height, std::unique_ptr<juce::Image> image, const char* text);

    void setValue (float v) override { value = v; }
    double getValue() override { return value; }
    int getKind() override { return KindView; }
    void setTooltip (const char* text) override;

    ViewLookAndFeelNormal lookAndFeel;
    juce::TextButton button;
    double value = 0.0;
};
