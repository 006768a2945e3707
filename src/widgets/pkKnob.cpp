/*
 * Builds a rotary knob whose normalised value picks a frame of a vertical filmstrip. Changes reach
 * the editor when it is a `Slider::Listener`. Host-side updates come through `setValue` without
 * notification, so they are not sent back. The value bubble reads in the parameter's unit, and a
 * double click returns to its default.
 */
#include "pkKnob.h"

#include "LeaveKeysToTheHost.h"

namespace
{
constexpr int bubbleHoverMilliseconds = 2000;
constexpr int sizeWithoutFilmstrip = 70;
} // namespace

pkKnob::pkKnob (int x, int y, juce::Component* editor, int index, std::unique_ptr<juce::Image> filmstrip)
{
    const bool hasFilmstrip = filmstrip != nullptr;
    const int width = hasFilmstrip ? filmstrip->getWidth() : sizeWithoutFilmstrip;

    lookAndFeel.frameCount = knobFrameCount;
    if (hasFilmstrip)
        lookAndFeel.frameHeight = filmstrip->getHeight() / knobFrameCount;
    lookAndFeel.filmstrip = std::move (filmstrip);

    slider.setLookAndFeel (&lookAndFeel);
    slider.setRange (0.0, 1.0);
    slider.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    // The knob is one frame tall, not the whole filmstrip.
    slider.setBounds (x, y, width, lookAndFeel.frameHeight);
    slider.setComponentID (juce::String (index));
    leaveKeysToTheHost (slider);

    if (auto* listener = dynamic_cast<juce::Slider::Listener*> (editor))
        slider.addListener (listener);

    // The bubble appears in the editor while dragging and on hover, and disappears 2000 ms after
    // the last change.
    slider.setPopupDisplayEnabled (true, true, editor, bubbleHoverMilliseconds);
}

void pkKnob::setValue (float value)
{
    // Not notifying keeps a value set from the parameter from being reported back as a user
    // change.
    slider.setValue (value, juce::dontSendNotification);
}

double pkKnob::getValue()
{
    return slider.getValue();
}

void pkKnob::setTooltip (const char* text)
{
    slider.setTooltip (text);
}

void pkKnob::showValuesInUnitOf (const PluginParameter& parameter)
{
    // Turns the slider's normalised value into the parameter's plain value, then into text in its
    // unit; `parameter` is captured by reference.
    slider.textFromValueFunction = [&parameter] (double normalised)
    { return juce::String (parameter.unit.textFor (plainFor (parameter, normalised))); };
}

void pkKnob::doubleClickReturnsToDefaultOf (const PluginParameter& parameter)
{
    // The slider range is 0..1, so the default is converted to normalised form first.
    slider.setDoubleClickReturnValue (true, normalisedFor (parameter, parameter.defaultValue));
}
