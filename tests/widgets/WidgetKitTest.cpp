/*
 * Tests the pkKnob, pkMenu, pkButton and pkView wrappers on their own. It checks the sizes they
 * take from their images, the sizes they fall back to without an image, and the empty bounds they
 * get when an image resource does not decode. It also checks that setValue changes a control's
 * shown value without any listener callback. CountingWindow is the window each control is given
 * and counts every slider, combo box and button callback, so a test can require zero after
 * programmatic changes and one after a user-style change.
 */
#include "ImageCompare.h"
#include "widgets/ImageResources.h"
#include "widgets/pkButton.h"
#include "widgets/pkKnob.h"
#include "widgets/pkMenu.h"
#include "widgets/pkView.h"

#include <gtest/gtest.h>

namespace
{
// A window that counts the change notifications its controls send.
struct CountingWindow : juce::Component, juce::Slider::Listener, juce::ComboBox::Listener, juce::Button::Listener
{
    void sliderValueChanged (juce::Slider*) override { ++notifications; }
    void comboBoxChanged (juce::ComboBox*) override { ++notifications; }
    void buttonClicked (juce::Button*) override { ++notifications; }
    int notifications = 0;
};

// The menu gets id 3 and twelve items with ids 2 to 13, so each item's id is two above its
// position.
std::unique_ptr<pkMenu> keyMenu (juce::Component* window)
{
    auto menu = std::make_unique<pkMenu> (391, 197, 564, 217, window, 3);
    for (int i = 0; i < 12; ++i)
        menu->box.addItem ("key " + juce::String (i), i + 2);
    return menu;
}
} // namespace

// The knobpolar filmstrip gives 60×60 bounds with 91 frames. Without an image the knob is 70×70.
// An image that fails to decode leaves empty bounds, but the component ID still comes from the
// index.
TEST (WidgetKit, KnobSizeComesFromItsFilmstrip)
{
    pkKnob withStrip (107, 54, nullptr, 0, loadImageResource ("knobpolar_png"));
    EXPECT_EQ (withStrip.slider.getBounds(), juce::Rectangle<int> (107, 54, 60, 60));
    EXPECT_EQ (withStrip.lookAndFeel.frameHeight, 60);
    EXPECT_EQ (withStrip.lookAndFeel.frameCount, 91);

    pkKnob without (1, 2, nullptr, 1, nullptr);
    EXPECT_EQ (without.slider.getBounds(), juce::Rectangle<int> (1, 2, 70, 70));

    pkKnob undecodable (1, 2, nullptr, 1, loadImageResource ("missing_png"));
    EXPECT_TRUE (undecodable.slider.getBounds().isEmpty());
    EXPECT_EQ (undecodable.slider.getComponentID(), "1");
}

TEST (WidgetKit, KnobIsARotaryZeroToOneWithoutTextBox)
{
    CountingWindow window;
    pkKnob knob (0, 0, &window, 1, nullptr);
    EXPECT_EQ (knob.slider.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob.slider.getMinimum(), 0.0);
    EXPECT_EQ (knob.slider.getMaximum(), 1.0);
    // An interval of 0 means the value is continuous, with no steps between 0 and 1.
    EXPECT_EQ (knob.slider.getInterval(), 0.0);
    EXPECT_EQ (knob.slider.getTextBoxPosition(), juce::Slider::NoTextBox);
}

TEST (WidgetKit, SetValueNeverNotifiesTheWindow)
{
    CountingWindow window;
    pkKnob knob (0, 0, &window, 0, nullptr);
    auto menu = keyMenu (&window);
    pkView view (0, 0, 1, 1, nullptr, nullptr);

    knob.setValue (0.75f);
    menu->setValue (5.0f);
    view.setValue (3.5f);
    EXPECT_EQ (window.notifications, 0);
    EXPECT_DOUBLE_EQ (knob.getValue(), 0.75);
    EXPECT_EQ (menu->getValue(), 5.0);
    EXPECT_EQ (view.getValue(), 3.5);

    // A user's change does reach the window, once per listener.
    knob.slider.setValue (0.25, juce::sendNotificationSync);
    EXPECT_EQ (window.notifications, 1);
}

TEST (WidgetKit, MenuValueIsTheTruncatedPositionWithinItsItems)
{
    CountingWindow window;
    auto menu = keyMenu (&window);
    EXPECT_EQ (menu->getValue(), 0.0) << "nothing selected";

    struct Case
    {
        float value;
        int selected;
    };
    // Each case starts from position 7.
    const Case cases[] = { { 2.9f, 2 }, { 12.0f, 7 }, { -0.5f, 0 }, { -1.0f, 7 }, { 11.0f, 11 } };
    for (const auto& c : cases)
    {
        // Resetting to 7 before each case makes a value that was ignored show up as 7.
        menu->setValue (7.0f);
        menu->setValue (c.value);
        EXPECT_EQ (menu->box.getSelectedItemIndex(), c.selected) << c.value;
        EXPECT_EQ (menu->getValue(), (double) c.selected) << c.value;
    }
    EXPECT_EQ (window.notifications, 0);
}

// The panel's art draws each menu's frame and arrow; the menu itself draws
// only the chosen text, starting at the same place whatever its length.
TEST (WidgetKit, AMenuDrawsOnlyItsTextFromTheLeft)
{
    pkMenu menu (0, 0, menuWidth, menuHeight, nullptr, 5);
    menu.box.addItem ("   Mono", 2);
    menu.box.addItem ("   Keyboard-Force Mode", 3);
    // The text area starts at menuTextIndent and runs to the menu's right edge at full height.
    const juce::Rectangle<int> textArea (menuTextIndent, 0, menuWidth - menuTextIndent, menuHeight);

    int left[2] = {};
    for (int position = 0; position < 2; ++position)
    {
        menu.setValue ((float) position);
        // coverageOf gives the number of drawn pixels and their bounding box in the box's
        // snapshot.
        const auto covered = coverageOf (menu.box.createComponentSnapshot (menu.box.getLocalBounds()));
        ASSERT_GT (covered.count, 0) << position;
        EXPECT_TRUE (textArea.contains (covered.box)) << position;
        left[position] = covered.box.getX();
    }
    // A short and a long item text must start at the same x.
    EXPECT_EQ (left[0], left[1]);
}

TEST (WidgetKit, ButtonIsTheLinkAreaWithTheWebLinkId)
{
    CountingWindow window;
    pkButton button (&window, nullptr);
    // Without an image the link area is 130×35. With the meterover image it takes that image's
    // 144×32 size.
    EXPECT_EQ (button.button.getBounds(), juce::Rectangle<int> (230, 40, 130, 35));
    EXPECT_EQ (button.button.getComponentID(), "90001");
    EXPECT_FALSE (button.button.getClickingTogglesState());
    EXPECT_EQ (button.getValue(), 0.0);

    pkButton withImage (&window, loadImageResource ("meterover_png"));
    EXPECT_EQ (withImage.button.getBounds(), juce::Rectangle<int> (230, 40, 144, 32));
}

TEST (WidgetKit, ViewTakesItsImageSizeAndShowsItsTextInLightGrey)
{
    pkView strip (227, 161, 5, 5, loadImageResource ("meter2fill_png"), "");
    // The view takes the 1820×28 image size for both its button bounds and its look-and-feel.
    EXPECT_EQ (strip.button.getBounds(), juce::Rectangle<int> (227, 161, 1820, 28));
    EXPECT_EQ (strip.lookAndFeel.width, 1820);
    EXPECT_EQ (strip.lookAndFeel.height, 28);
    bool clicks = true, childClicks = true;
    strip.button.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks) << "views take no clicks";

    pkView label (556, 0, 44, 24, nullptr, "1.1.0");
    EXPECT_EQ (label.button.getBounds(), juce::Rectangle<int> (556, 0, 44, 24));
    EXPECT_EQ (label.button.getButtonText(), "1.1.0");
    EXPECT_EQ (label.button.findColour (juce::TextButton::textColourOffId), juce::Colour (0xffbebebe));

    // As with knobs, an image that fails to decode gives empty bounds.
    pkView missing (3, 4, 5, 6, loadImageResource ("missing_png"), nullptr);
    EXPECT_TRUE (missing.button.getBounds().isEmpty());
}
