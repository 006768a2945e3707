#include "pkView.h"

#include "LeaveKeysToTheHost.h"

namespace
{
const juce::Colour viewTextGrey (0xffbebebe);
} // namespace

pkView::pkView (int x, int y, int width, int height, std::unique_ptr<juce::Image> image, const char* text)
{
    if (image != nullptr)
    {
        lookAndFeel.width = image->getWidth();
        lookAndFeel.height = image->getHeight();
        width = lookAndFeel.width;
        height = lookAndFeel.height;
    }
    lookAndFeel.image = std::move (image);
    button.setLookAndFeel (&lookAndFeel);

    if (text != nullptr)
    {
        button.setButtonText (text);
        button.setColour (juce::TextButton::textColourOffId, viewTextGrey);
    }

    button.setBounds (x, y, width, height);
    // A view has no listener; letting clicks through keeps it from hiding
    // the controls and the window behind it from the mouse.
    button.setInterceptsMouseClicks (false, false);
    // Still a focusable button to JUCE: a click elsewhere could hand it the focus.
    leaveKeysToTheHost (button);
}

void pkView::setTooltip (const char* text)
{
    button.setTooltip (text);
}
