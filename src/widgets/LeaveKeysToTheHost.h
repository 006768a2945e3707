#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The panel never takes keyboard focus, not even from a click: the keys a
// musician presses while it is open are the host's (transport, shortcuts),
// and a focused menu or knob would turn arrow keys into a new harmony.
inline void leaveKeysToTheHost (juce::Component& component)
{
    component.setWantsKeyboardFocus (false);
    component.setMouseClickGrabsKeyboardFocus (false);
}
