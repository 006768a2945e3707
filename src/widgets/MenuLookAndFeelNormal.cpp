/*
 * Styles the panel's menus. The closed box paints nothing, which leaves the background art and a
 * label in the panel font at a fixed indent, and that label never takes keyboard focus. Popup
 * items use the panel font, an empty tick column, a stroked arrow for submenus, a faint one-pixel
 * separator line and right-aligned shortcut text at three-quarter height.
 */
#include "MenuLookAndFeelNormal.h"

#include "ControlPositions.h"
#include "LeaveKeysToTheHost.h"
#include "PanelFont.h"

namespace
{
// Upper bound only: a box shorter than about 18.7 pixels gets three quarters of its height
// instead.
constexpr float menuFontHeight = 14.0f;
constexpr float subMenuArrowFontHeight = 17.0f;

void drawSubMenuArrow (juce::Graphics& g, juce::Rectangle<int>& r)
{
    // The arrow's size is 0.6 of the ascent at 17 pixels. Because r is passed by reference, the
    // strip taken here is also lost to the item's text.
    const float a = 0.6f * panelFont (subMenuArrowFontHeight).getAscent();
    const auto strip = r.removeFromRight ((int) a);
    const float x = (float) strip.getX();
    const float c = (float) (r.getY() + r.getHeight() / 2);

    juce::Path arrow;
    // A right-pointing chevron: from a/2 above the centre line out to a tip 0.6a to the right,
    // then back to a/2 below.
    arrow.startNewSubPath (x, c - a * 0.5f);
    arrow.lineTo (x + 0.6f * a, c);
    arrow.lineTo (x, c + a * 0.5f);
    g.strokePath (arrow, juce::PathStrokeType (2.0f));
}
} // namespace

MenuLookAndFeelNormal::MenuLookAndFeelNormal()
{
    // Text the framework draws for this control uses the panel's typeface too.
    setDefaultSansSerifTypefaceName (panelTypefaceName);
}

void MenuLookAndFeelNormal::drawComboBox (juce::Graphics&, int, int, bool, int, int, int, int, juce::ComboBox&)
{
}

juce::Font MenuLookAndFeelNormal::getComboBoxFont (juce::ComboBox& box)
{
    // For a 20-pixel menu, 0.75 × 20 = 15 exceeds 14, so the cap decides the height.
    return panelFont (juce::jmin (0.75f * (float) box.getHeight(), menuFontHeight));
}

void MenuLookAndFeelNormal::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // With the 173 × 20 menu, the label is 143 wide and 18 high, and it stops 30 pixels short of
    // the right edge.
    label.setBounds (menuTextIndent, 1, box.getWidth() - 30, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
}

// Most clicks on a menu land on its text, which would otherwise hand the
// keyboard focus on to whatever nearby control takes it.
juce::Label* MenuLookAndFeelNormal::createComboBoxTextBox (juce::ComboBox& box)
{
    auto* label = juce::LookAndFeel_V4::createComboBoxTextBox (box);
    leaveKeysToTheHost (*label);
    return label;
}

void MenuLookAndFeelNormal::drawSeparator (juce::Graphics& g, juce::Rectangle<int> area)
{
    auto r = area.reduced (5, 0);
    // For a 9-pixel row, 4.5 − 0.5 rounds to 4, so the line lands on the middle row.
    r.removeFromTop (juce::roundToInt ((float) r.getHeight() * 0.5f - 0.5f));
    g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.3f));
    g.fillRect (r.removeFromTop (1));
}

void MenuLookAndFeelNormal::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                               bool isActive, bool isHighlighted, bool, bool hasSubMenu,
                                               const juce::String& text, const juce::String& shortcutKeyText,
                                               const juce::Drawable*, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        drawSeparator (g, area);
        return;
    }

    const auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    // Inactive items keep their dimmed colour even under the mouse.
    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        g.setColour (findColour (juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour (colour.withMultipliedAlpha (isActive ? 1.0f : 0.5f));
    }

    // The inset is 5 pixels, or width / 20 for items narrower than 100 pixels.
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);
    auto font = panelFont (menuFontHeight);
    g.setFont (font);

    // The tick and icon column stays empty: the shown text says what is chosen.
    r.removeFromLeft (juce::jmin (r.getHeight(), r.getWidth()));

    if (hasSubMenu)
        drawSubMenuArrow (g, r);

    // Taken after the arrow strip, so the text keeps clear of the arrow as well.
    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // Drawn into the same area as the item text, aligned right instead of left.
        auto shortcutFont = font.withHeight (font.getHeight() * 0.75f);
        shortcutFont.setHorizontalScale (0.95f);
        g.setFont (shortcutFont);
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}
