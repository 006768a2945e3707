/*
 * Checks the widget look-and-feels by drawing into cleared ARGB images and measuring what was
 * drawn with coverageOf. The tests cover the knob's filmstrip frame choice, the meter strip's
 * clipping at the source edge, the view drawing nothing without an image or opacity, and the
 * menu's text placement, separators and ticked items. drawItem renders one popup menu item into an
 * image the size of its area.
 */
#include "ImageCompare.h"
#include "widgets/ImageResources.h"
#include "widgets/KnobLookAndFeelNormal.h"
#include "widgets/MenuLookAndFeelNormal.h"
#include "widgets/ViewLookAndFeelNormal.h"

#include <gtest/gtest.h>

namespace
{
juce::Image drawItem (MenuLookAndFeelNormal& lookAndFeel, juce::Rectangle<int> area, bool separator, bool ticked,
                      const juce::String& text = {})
{
    // The image starts cleared, so any coverage found comes from the look-and-feel's own drawing.
    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    juce::Graphics g (image);
    // The item is drawn active and not highlighted, with no submenu, shortcut, icon or text
    // colour, so only separator, tick and text vary between calls.
    lookAndFeel.drawPopupMenuItem (g, area, separator, true, false, ticked, false, text, "", nullptr, nullptr);
    return image;
}
} // namespace

TEST (KnobLookAndFeel, FrameIndexMarksTheLastFrameOnlyAtTheEnd)
{
    struct Case
    {
        float position;
        int frame;
    };
    // With 91 frames the cases fit position × 90 rounded down: 0.25 gives 22.5, hence 22, and
    // 0.9955 gives 89.6, hence 89. So frame 90 appears only at exactly 1.0.
    const Case cases[] = { { 0.0f, 0 }, { 0.5f, 45 }, { 0.995f, 89 }, { 1.0f, 90 }, { 0.25f, 22 }, { 0.9955f, 89 } };
    for (const auto& c : cases)
        EXPECT_EQ (KnobLookAndFeelNormal::frameIndexFor (91, c.position), c.frame) << c.position;
}

TEST (KnobLookAndFeel, DrawsNothingWithoutAFilmstrip)
{
    KnobLookAndFeelNormal lookAndFeel;
    juce::Slider slider;
    juce::Image image (juce::Image::ARGB, 70, 70, true);
    juce::Graphics g (image);
    // No filmstrip image was set on this look-and-feel.
    lookAndFeel.drawRotarySlider (g, 0, 0, 70, 70, 0.5f, 0.0f, 1.0f, slider);
    EXPECT_EQ (coverageOf (image).count, 0);
}

TEST (ViewLookAndFeel, ASourceBeyondTheStripLeavesItsLastColumnsUndrawn)
{
    struct Case
    {
        int sourceX;
        int drawnColumns;
    };
    // The strip is 1820 wide and 140 columns are drawn, so the cases match 1820 - sourceX columns,
    // up to 140: 1681 gives 139, 1800 gives 20 and 1820 gives 0.
    const Case cases[] = { { 2, 140 }, { 1680, 140 }, { 1681, 139 }, { 1800, 20 }, { 1820, 0 } };
    for (const auto& c : cases)
    {
        ViewLookAndFeelNormal lookAndFeel;
        lookAndFeel.image = loadImageResource ("meter2fill_png");
        lookAndFeel.width = 140;
        lookAndFeel.height = 28;
        lookAndFeel.sourceX = c.sourceX;
        juce::TextButton button;
        // One column wider than the drawn width, so the last column staying clear shows nothing is
        // drawn past the width.
        juce::Image image (juce::Image::ARGB, 141, 28, true);
        juce::Graphics g (image);
        lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, false, false);

        const auto covered = coverageOf (image);
        // Every drawn column covers all 28 rows.
        EXPECT_EQ (covered.count, c.drawnColumns * 28) << c.sourceX;
        // The box is checked only when something was drawn.
        if (c.drawnColumns > 0)
        {
            EXPECT_EQ (covered.box, juce::Rectangle<int> (0, 0, c.drawnColumns, 28)) << c.sourceX;
        }
    }
}

TEST (ViewLookAndFeel, NoImageOrNoOpacityDrawsNothing)
{
    // The first pass has no image at all; the second has an image at zero opacity.
    for (const bool withImage : { false, true })
    {
        ViewLookAndFeelNormal lookAndFeel;
        if (withImage)
        {
            lookAndFeel.image = loadImageResource ("meterover_png");
            lookAndFeel.opacity = 0.0;
        }
        lookAndFeel.width = 144;
        lookAndFeel.height = 32;
        juce::TextButton button;
        juce::Image image (juce::Image::ARGB, 144, 32, true);
        juce::Graphics g (image);
        lookAndFeel.drawButtonBackground (g, button, juce::Colours::red, false, false);
        EXPECT_EQ (coverageOf (image).count, 0) << withImage;
    }
}

TEST (MenuLookAndFeel, TextInAFourteenPixelFontTwentyOnePixelsIn)
{
    MenuLookAndFeelNormal lookAndFeel;
    juce::ComboBox box;
    juce::Label label;
    box.setBounds (0, 0, 173, 20);
    lookAndFeel.positionComboBoxText (box, label);
    // In a 173 by 20 box, the text sits 21 pixels from the left and 1 from the top and bottom,
    // which leaves 9 pixels on the right.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (21, 1, 143, 18));
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 14.0f);
    EXPECT_FALSE (label.getFont().isBold());

    box.setBounds (0, 0, 100, 12);
    // The font follows the box: a 12-pixel box gives a 9-pixel font.
    EXPECT_FLOAT_EQ (lookAndFeel.getComboBoxFont (box).getHeight(), 9.0f);
}

TEST (MenuLookAndFeel, TheBoxItselfDrawsNothing)
{
    MenuLookAndFeelNormal lookAndFeel;
    juce::ComboBox box;
    juce::Image image (juce::Image::ARGB, 173, 20, true);
    juce::Graphics g (image);
    // Even with the button pressed and a button area given, nothing is drawn.
    lookAndFeel.drawComboBox (g, 173, 20, true, 150, 0, 23, 20, box);
    EXPECT_EQ (coverageOf (image).count, 0);
}

TEST (MenuLookAndFeel, ASeparatorIsOnePixelHighAndTenNarrower)
{
    MenuLookAndFeelNormal lookAndFeel;
    // The row is height / 2 - 0.5 rounded, halves to even: 4 for 10 pixels.
    struct Case
    {
        int height;
        int row;
    };
    // For example, 8 gives 3.5, rounded to 4; 12 gives 5.5, rounded to 6; 14 gives 6.5, rounded to
    // 6.
    for (const auto& c : { Case { 10, 4 }, Case { 9, 4 }, Case { 8, 4 }, Case { 12, 6 }, Case { 14, 6 }, Case { 1, 0 } })
    {
        const auto covered = coverageOf (drawItem (lookAndFeel, { 0, 0, 100, c.height }, true, false));
        // In a 100-pixel item the line starts 5 pixels in and spans 90, leaving 5 on each side.
        EXPECT_EQ (covered.box, juce::Rectangle<int> (5, c.row, 90, 1)) << c.height;
    }
}

TEST (MenuLookAndFeel, ATickedItemShowsNoTickMark)
{
    MenuLookAndFeelNormal lookAndFeel;
    const juce::Rectangle<int> area (0, 0, 200, 24);
    const auto plain = drawItem (lookAndFeel, area, false, false, "Mono");
    const auto ticked = drawItem (lookAndFeel, area, false, true, "Mono");

    // The text starts after 1 + 5 pixels of margin and a 22-pixel empty column.
    const auto covered = coverageOf (ticked);
    EXPECT_GT (covered.count, 0);
    // 1 + 5 + 22 = 28.
    EXPECT_GE (covered.box.getX(), 28);
    // The ticked item covers as many pixels as the plain one, so the tick adds nothing drawn.
    EXPECT_EQ (covered.count, coverageOf (plain).count);
}
