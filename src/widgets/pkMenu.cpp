/*
 * Builds a non-editable drop-down for a choice parameter, indexed by component id. Its value is
 * the selected position, clamped to the list. The box and its pop-up share one grey. The editor
 * hears changes only if it is a `ComboBox::Listener`.
 */
#include "pkMenu.h"

#include "LeaveKeysToTheHost.h"

namespace
{
const juce::Colour menuGrey (0xff474747);
} // namespace

pkMenu::pkMenu (int left, int top, int right, int bottom, juce::Component* editor, int index)
{
    box.setLookAndFeel (&lookAndFeel);
    box.setColour (juce::ComboBox::backgroundColourId, menuGrey);
    // The pop-up's background is set on the look-and-feel, since the pop-up reads its colours from
    // there rather than from the box.
    lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, menuGrey);

    box.setEditableText (false);
    box.setJustificationType (juce::Justification::centredLeft);
    // With no selection the box shows nothing.
    box.setTextWhenNothingSelected ({});
    box.setTextWhenNoChoicesAvailable ("(no choices)");
    box.setBounds (left, top, right - left, bottom - top);
    box.setComponentID (juce::String (index));
    // After the look-and-feel and the editable state: ComboBox switches its
    // focus back on whenever either makes its text non-editable anew.
    leaveKeysToTheHost (box);

    if (auto* listener = dynamic_cast<juce::ComboBox::Listener*> (editor))
        box.addListener (listener);
}

void pkMenu::setValue (float value)
{
    // The float is truncated (2.9 gives position 2); an out-of-range position leaves the current
    // selection unchanged.
    const int position = (int) value;
    if (position < 0 || position >= box.getNumItems())
        return;
    box.setSelectedItemIndex (position, juce::dontSendNotification);
}

double pkMenu::getValue()
{
    // Nothing selected (-1) reads as position 0.
    return juce::jmax (0, box.getSelectedItemIndex());
}

void pkMenu::setTooltip (const char* text)
{
    box.setTooltip (text);
}
