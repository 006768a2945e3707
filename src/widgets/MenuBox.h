#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A ComboBox whose chosen item reaches its listeners at once. JUCE's own
// hands a choice on through the message queue, and a display tick that
// shows the parameters' values before it arrives puts the old choice back.
class MenuBox : public juce::ComboBox
{
public:
    void showPopup() override;
};
