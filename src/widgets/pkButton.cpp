/*
 * Builds the link button at `linkArea`, sized by its image or, without one, by that area. It is
 * tagged with the web-link id, and the editor hears its clicks only if it is a `Button::Listener`.
 */
#include "pkButton.h"

#include "../parameters/ParameterModel.h"
#include "ControlPositions.h"
#include "LeaveKeysToTheHost.h"

pkButton::pkButton (juce::Component* editor, std::unique_ptr<juce::Image> image)
{
    const int width = image != nullptr ? image->getWidth() : linkArea.width;
    const int height = image != nullptr ? image->getHeight() : linkArea.height;
    lookAndFeel.image = std::move (image);
    button.setLookAndFeel (&lookAndFeel);
    button.setBounds (linkArea.x, linkArea.y, width, height);
    button.setComponentID (juce::String (WebLinkId));
    leaveKeysToTheHost (button);

    // A null editor, or one that is not a listener, casts to null and gets no listener.
    if (auto* listener = dynamic_cast<juce::Button::Listener*> (editor))
        button.addListener (listener);
}

double pkButton::getValue()
{
    return (double) button.getState();
}

void pkButton::setTooltip (const char* text)
{
    button.setTooltip (text);
}
