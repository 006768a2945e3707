/*
 * Picks an attack lead in samples for the current mode and subtracts it from the voice latency to
 * get the stem delay.
 */
#include "AttackLead.h"

#include "VoiceLatency.h"

#include <algorithm>

namespace
{
constexpr double leadWithFixSeconds = 0.017;
constexpr double leadWithFixShiftingDownSeconds = 0.0145;
constexpr double leadWithoutFixSeconds = 0.002;
} // namespace

int attackLead (double sampleRate, bool transientFix, bool shiftsDown, bool formantsKept)
{
    // A rate that is zero, negative or NaN, or the kept-formants mode, gives no lead.
    if (! (sampleRate > 0.0) || formantsKept)
        return 0;
    const double seconds = ! transientFix ? leadWithoutFixSeconds
                           : shiftsDown   ? leadWithFixShiftingDownSeconds
                                          : leadWithFixSeconds;
    // At 48 kHz with the fix on and not shifting down, 0.017 s truncates to 816 samples.
    return static_cast<int> (sampleRate * seconds);
}

int stemDelay (double sampleRate, bool transientFix, bool shiftsDown, bool formantsKept)
{
    // The result is clamped at 0 so a lead longer than the latency never yields a negative delay.
    return std::max (0, voiceLatency (sampleRate) - attackLead (sampleRate, transientFix, shiftsDown, formantsKept));
}
