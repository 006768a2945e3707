// A left click delivered straight to a component, without a window on screen.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

inline void clickComponent (juce::Component& component, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), position,
                                  juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                  0.0f, &component, &component, now, position, now, 1, false);
    component.mouseDown (event);
    component.mouseUp (event.withNewPosition (position));
}
