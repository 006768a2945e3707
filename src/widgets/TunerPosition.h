#pragma once

// The strip offset for a detected frequency: how far, at 140 pixels per
// semitone, the pitch lies above the A at or below it (0 .. 1679).
double tunerPositionFor (double frequency);
