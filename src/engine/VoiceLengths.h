#pragma once

// The lengths of a voice at one sample rate, each a double product truncated
// toward zero exactly as written in voiceLengthsAt.
struct VoiceLengths
{
    int lead = 0;
    int crossfade = 0;
    int segment = 0;
    int maxLag = 0;
    int analysisWindow = 0;
    int maxPeriod = 0;
    int integration = 0;
    int detectionInterval = 0;
};

// The voice runs from 400 Hz, the lowest rate at which a crossfade spans a
// sample (below it a hop could consume nothing and never end), up to
// highestVoiceRate, the highest rate audio interfaces offer (far above it the
// buffers alone would reach gigabytes). At any other announced rate,
// including 0, negative, infinite and not-a-number, it passes its input
// through unchanged.
bool voiceRunsAt (double sampleRate);

inline constexpr double highestVoiceRate = 768000.0;

// Only meaningful for rates at which the voice runs.
VoiceLengths voiceLengthsAt (double sampleRate);
