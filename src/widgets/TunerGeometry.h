#pragma once

#include "ControlPositions.h"

// The tuner: a strip of note names, 140 pixels per semitone, seen through a
// 140 x 28 window under a glass with a centre mark.
namespace tuner
{
inline constexpr ControlPosition origin { 227, 161 };

inline constexpr int semitoneWidth = 140;
inline constexpr int octaveWidth = 12 * semitoneWidth;
// Thirteen cells: the last repeats the first so that every window fits.
inline constexpr int stripWidth = 13 * semitoneWidth;
inline constexpr int stripHeight = 28;
inline constexpr int windowWidth = semitoneWidth;
// The window starts this far into the strip when the pitch is exactly an A.
inline constexpr int sourceStart = 2;

inline constexpr int overlayWidth = 144;
inline constexpr int overlayHeight = 32;
// The centre mark, in window pixels from the window's left edge.
inline constexpr int markX = windowWidth / 2;
} // namespace tuner
