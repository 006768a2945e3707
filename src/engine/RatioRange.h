#pragma once

// The lowest ratio the parameters reach, "Keyboard-Modu Mode" with "Pitch"
// "-12" and the key C played with the wheel fully down (-14 semitones, the
// last interval before the octave fold) and "Detune" -1: 2^(-15/12), about
// 0.4204. It is computed by the same arithmetic as that setting, so a voice
// holding its ratio to it changes nothing the parameters can do; it fixes
// the voice's longest hop, and with it the voice's latency.
double lowestRatio();
