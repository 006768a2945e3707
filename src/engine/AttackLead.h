#pragma once

// How much earlier than the voice's latency its note attacks come out, in
// samples, for a stem meant to line up with its input.
//
// A sounding voice's splices wander up to maxLag samples into the input, and
// with "Transient Fix On" each onset pulls the splice forward onto the
// attack. Measured on sung notes at 44.1 and 48 kHz in blocks of 64 and 512:
// with the fix on, attacks lead the latency by 13..19 ms at a unison or
// shifting up (used onsets also push later splices forward) and by 5..17 ms
// shifting down, where onsets are found a hop apart; with the fix off, an
// attack after a rest starts from a splice near 0 and comes within -4..+6 ms
// of the latency, while steady notes shifted up run 12..19 ms early. The
// leads below put the median attack within -2..+6 ms and none more than 3 ms
// early; steady notes shifted up then land within a few milliseconds with
// the fix on, steady notes shifted down about 13 ms late. The grains of
// "Formants Kept" come a latency after the input (after a rest they start
// with the shifted voice's lead and drift back within 100 ms): no lead.
int attackLead (double sampleRate, bool transientFix, bool shiftsDown, bool formantsKept);

// The delay to drop from the voice's output so that its attacks line up with
// the input's: the latency less the attack lead, never below 0.
int stemDelay (double sampleRate, bool transientFix, bool shiftsDown, bool formantsKept);
