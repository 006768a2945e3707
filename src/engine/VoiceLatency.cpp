/*
 * Latency is maxLag plus the longest hop, the segment over the lowest ratio truncated, minus one;
 * 0 where the voice does not run.
 */
#include "VoiceLatency.h"

#include "RatioRange.h"

int voiceLatency (double sampleRate)
{
    if (! voiceRunsAt (sampleRate))
        return 0;
    return voiceLatency (voiceLengthsAt (sampleRate), lowestRatio());
}

int voiceLatency (const VoiceLengths& lengths, double lowestRatio)
{
    const int longestHop = static_cast<int> (lengths.segment / lowestRatio);
    return lengths.maxLag + longestHop - 1;
}
