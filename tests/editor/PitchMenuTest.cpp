#include "OnScreenEditor.h"

#include <set>

// The window sits where a host might put it, its "Pitch" menu halfway down
// the test screen; the open menu must show whole within 768 pixels.
TEST_F (OnScreenEditorFixture, ThePitchMenuShowsWholeInThreeColumns)
{
    auto* open = openMenu (PitchIndex);
    ASSERT_NE (open, nullptr);
    auto& window = *open;

    EXPECT_GE (window.getScreenY(), 0);
    EXPECT_LE (window.getScreenBounds().getBottom(), 768);
    std::set<int> columns;
    int items = 0;
    for (auto* item : window.getChildren())
    {
        if (titleOf (*item).isEmpty())
            continue;
        ++items;
        columns.insert (item->getX());
        EXPECT_TRUE (window.getLocalBounds().contains (item->getBounds())) << titleOf (*item) << " scrolled away";
    }
    EXPECT_EQ (items, 31);
    EXPECT_EQ (columns.size(), 3u);

    // Each row holds the same interval up and down.
    for (int semitones = 1; semitones <= 12; ++semitones)
    {
        auto* up = menuItemTitled (window, "   +" + juce::String (semitones));
        auto* down = menuItemTitled (window, "   -" + juce::String (semitones));
        ASSERT_TRUE (up != nullptr && down != nullptr) << semitones;
        EXPECT_EQ (up->getY(), down->getY()) << semitones;
        EXPECT_LT (up->getX(), down->getX()) << semitones;
    }

    // The menu's own dark grey, below the shorter first column.
    const auto shown = window.createComponentSnapshot (window.getLocalBounds());
    EXPECT_EQ (shown.getPixelAt (10, window.getHeight() - 10), juce::Colour (0xff474747));
}

TEST_F (OnScreenEditorFixture, EachPitchItemStillChoosesItsOwnChoice)
{
    struct Case
    {
        const char* item;
        int choice;
    };
    const Case cases[] = { { "   7th Harmony +10/+11", 5 }, { "   0", 6 }, { "   +1", 7 },
                           { "   +12", 18 },               { "   -1", 19 }, { "   -12", 30 } };
    for (const auto& c : cases)
    {
        EXPECT_TRUE (chooseWithTheMouse (PitchIndex, c.item, c.choice)) << c.item;
        EXPECT_EQ (menu (PitchIndex).box.getText(), c.item);
    }
}
