#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Ends the "Pitch" menu's groups as its items are added, one position at a
// time. In a single column the 31 items run off a small screen; in three
// they fit: the harmonies and, set apart, unison; the intervals up; the
// intervals down, so that each row holds the same interval up and down.
void endPitchMenuGroupAt (juce::PopupMenu& menu, int position);
