#pragma once

#include "../parameters/ParameterTable.h"

// Where every control sits in the 600 x 400 window. The background art is
// drawn from the same numbers, so its labels and frames stay under the
// controls they name.
struct PanelRect
{
    int x, y, width, height;
};

struct ControlPosition
{
    int x, y;
};

inline constexpr int editorWidthPixels = 600;
inline constexpr int editorHeightPixels = 400;

// Top-left corner of each parameter's control, by parameter index.
inline constexpr ControlPosition controlPositions[parameterCount] = {
    { 107, 54 }, // Blend, knob
    { 433, 54 }, // Detune, knob
    { 54, 197 }, // Pitch, menu
    { 391, 197 }, // Key, menu
    { 12, 380 }, // Transient Mode, menu
    { 182, 380 }, // MonoStereo, menu
    { 287, 380 }, // Detect Mode, menu
    { 434, 380 }, // Function Mode, menu
    { 213, 322 }, // Formants, menu, alone in the lower plate
};

inline constexpr int knobSize = 60;
// Frames in the knob filmstrip, stacked from top to bottom.
inline constexpr int knobFrameCount = 91;
inline constexpr int menuWidth = 173;
inline constexpr int menuHeight = 20;
// A menu draws only its text, this far right of its left edge; the arrow
// painted in the background sits in front of it.
inline constexpr int menuTextIndent = 21;

// The invisible click area over the maker's logo.
inline constexpr PanelRect linkArea { 230, 40, 130, 35 };
// Wide enough for the three-part version number at the top right.
inline constexpr PanelRect versionArea { 556, 0, 44, 24 };
