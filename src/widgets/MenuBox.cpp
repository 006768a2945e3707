/*
 * Opens the combo box's popup itself and ticks only the item whose ID is selected. A choice is
 * applied with a synchronous notification, so listeners run before the callback returns, and a
 * result of 0 (a dismissed menu) leaves the selection unchanged.
 */
#include "MenuBox.h"

namespace
{
juce::Label* textOf (juce::ComboBox& box)
{
    for (auto* child : box.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

void chosen (int result, MenuBox* box)
{
    if (box == nullptr)
        return;
    box->hidePopup();
    if (result != 0)
        box->setSelectedId (result, juce::sendNotificationSync);
}
} // namespace

void MenuBox::showPopup()
{
    auto* text = textOf (*this);
    if (text == nullptr)
        return;

    // A copy, so the ticks set below never touch the box's own root menu.
    auto menu = *getRootMenu();
    for (juce::PopupMenu::MenuItemIterator item (menu, true); item.next();)
        item.getItem().isTicked = item.getItem().itemID == getSelectedId();

    auto& lookAndFeel = getLookAndFeel();
    menu.setLookAndFeel (&lookAndFeel);
    menu.showMenuAsync (lookAndFeel.getOptionsForComboBoxPopupMenu (*this, *text),
                        juce::ModalCallbackFunction::forComponent (chosen, this));
}
