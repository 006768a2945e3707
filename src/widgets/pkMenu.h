#pragma once

#include "../parameters/pkControl.h"
#include "MenuBox.h"
#include "MenuLookAndFeelNormal.h"

// A drop-down menu for a choice parameter. Its value is the 0-based position
// of the selected item, never the item id.
class pkMenu : public pkControl
{
public:
    pkMenu (int left, int top, int right, int bottom, juce::Component* editor, int index);

    void setValue (float value) override;
    double getValue() override;
    int getKind() override { return KindMenu; }
    void setTooltip (const char* text) override;

    MenuLookAndFeelNormal lookAndFeel;
    MenuBox box;
};
