#pragma once

#include "IntervalRule.h"

// What the engine makes of the parameters for one voice.
struct VoiceSettings
{
    IntervalRule rule;
    // "Transient Fix On": onsets choose the splice points.
    bool transientMode = true;
    // Hops that read at the ratio itself, so intervals land in tune, for the
    // voice the formant keeper follows; off, whole-sample hops.
    bool fractionalHops = false;
};

// How far a change of settings reaches into a voice's streams.
enum class Retuning
{
    // Back to silence, as just after prepare.
    FromSilence,
    // The streams restart at the new ratio; the voice is silent for its latency.
    Restart,
    // The voice goes on; the next hop takes the new ratio and fades into
    // the band limit for it.
    Seamless,
    // Nothing a hop uses changed but the keyboard value, which the next
    // detection takes up.
    None
};
