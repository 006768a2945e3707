#pragma once

// The range every ratio is held to once Detune has bent it.
//
// Lowest: the lowest ratio the parameters reach, "Keyboard-Modu Mode" with
// "Pitch" "-12" and the key C played with the wheel fully down (-14
// semitones, the last interval before the octave fold) and "Detune" -1:
// 2^(-15/12), about 0.4204. It is computed by the same arithmetic as that
// setting, so holding a ratio to it changes nothing the parameters can do;
// it fixes the longest hop, and with it the voice's latency, for any value a
// caller writes into the voice's fields.
double lowestRatio();

// Highest: a hop consumes outputHop = int(segmentLength / ratio) samples, and
// the crossfade reads the crossfadeLength samples that end just before
// outputHop + spliceOffset. With spliceOffset 0 (the search finding nothing
// below its initial minimum, or an onset at the start of the run) that read
// starts at outputHop - crossfadeLength, so outputHop must not fall below
// crossfadeLength or the splice reads before the input buffer. The ratio is
// therefore held at segmentLength / crossfadeLength: 2.4 at 44100 and 48000
// Hz, above the 2^(15/12) (about 2.378) that fixed intervals, harmonies and
// "Keyboard-Modu Mode" reach with "Detune" at any rate from about 18 kHz up,
// and below the nearly 5 that "Keyboard-Force Mode" reaches when it folds a
// played key over a detected note and the wheel adds two semitones. It also
// keeps every hop at least one sample long at the lowest rates.
double highestRatio (int segmentLength, int crossfadeLength);
