#include "VoiceLengths.h"

namespace
{
constexpr double crossfadeSeconds = 0.0025;

int truncated (double value)
{
    return static_cast<int> (value);
}
} // namespace

// The range test comes first so that no product outside int's range, nor a
// NaN, is ever converted.
bool voiceRunsAt (double sampleRate)
{
    if (! (sampleRate > 0.0 && sampleRate <= highestVoiceRate))
        return false;
    return truncated (sampleRate * crossfadeSeconds) >= 1;
}

VoiceLengths voiceLengthsAt (double sampleRate)
{
    VoiceLengths l;
    l.lead = truncated (sampleRate * 0.0035);
    l.crossfade = truncated (sampleRate * crossfadeSeconds);
    l.segment = l.lead + l.crossfade;
    l.maxLag = truncated (sampleRate * 0.019);
    l.analysisWindow = truncated (sampleRate * 0.038);
    l.maxPeriod = truncated (l.analysisWindow * 0.5);
    l.integration = truncated (l.maxPeriod * 0.55);
    l.detectionInterval = truncated (sampleRate * 0.008);
    return l;
}
