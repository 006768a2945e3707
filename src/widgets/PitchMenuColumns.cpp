/*
 * Ends the Pitch menu's groups after fixed positions, laying its items out in three columns.
 */
#include "PitchMenuColumns.h"

#include "../parameters/ParameterTable.h"

void endPitchMenuGroupAt (juce::PopupMenu& menu, int position)
{
    constexpr int lastHarmony = pitchchoice::unison - 1;
    constexpr int widestUp = pitchchoice::unison + pitchchoice::widestInterval;

    // A separator sets unison apart from the harmonies above it; column breaks follow unison and
    // the widest interval up.
    if (position == lastHarmony)
        menu.addSeparator();
    else if (position == pitchchoice::unison || position == widestUp)
        menu.addColumnBreak();
}
