#pragma once

#include "../parameters/pkControl.h"
#include "ButtonLookAndFeelNormal.h"

#include <memory>

// A click area over the maker's logo: it sends the web-link id and, without
// an image, draws nothing.
class pkButton : public pkControl
{
public:
    pkButton (juce::Component* editor, std::unique_ptr<juce::Image> image);

    void setValue (float) override {}
    // The mouse state: 0 normal, 1 under the mouse, 2 held down.
    double getValue() override;
    int getKind() override { return KindButton; }
    void setTooltip (const char* text) override;

    ButtonLookAndFeelNormal lookAndFeel;
    juce::TextButton button;
};
