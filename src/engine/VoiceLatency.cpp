#include "VoiceLatency.h"

#include "RatioRange.h"
#include "VoiceLengths.h"

int voiceLatency (double sampleRate)
{
    if (! voiceRunsAt (sampleRate))
        return 0;
    const VoiceLengths lengths = voiceLengthsAt (sampleRate);
    const int longestHop = static_cast<int> (lengths.segment / lowestRatio());
    return lengths.maxLag + longestHop - 1;
}
