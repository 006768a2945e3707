#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A menu without a box: the background art supplies its frame and arrow, so
// only the text is drawn. Pop-up items are plain text, with no tick or icon.
class MenuLookAndFeelNormal : public juce::LookAndFeel_V4
{
public:
    MenuLookAndFeelNormal();

    void drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox& box) override;
    juce::Font getComboBoxFont (juce::ComboBox& box) override;
    void positionComboBoxText (juce::ComboBox& box, juce::Label& label) override;
    juce::Label* createComboBoxTextBox (juce::ComboBox& box) override;
    void drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                            bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                            const juce::String& shortcutKeyText, const juce::Drawable* icon,
                            const juce::Colour* textColour) override;

private:
    void drawSeparator (juce::Graphics& g, juce::Rectangle<int> area);
};
