/*
 * Keeps each voice's frames in its own interleaved queue until every voice has reached them;
 * takeReady mixes only the frames all queues hold, scales them by 1/voices and keeps the running
 * peak.
 */
#include "VoiceMix.h"

#include <algorithm>
#include <cmath>

VoiceMix::VoiceMix (int voices, int channelCount) : channels (channelCount), queued ((size_t) voices)
{
}

void VoiceMix::add (int voice, const juce::AudioBuffer<float>& block, int from)
{
    auto& queue = queued[(size_t) voice];
    for (int k = from; k < block.getNumSamples(); ++k)
        for (int ch = 0; ch < channels; ++ch)
            queue.push_back (block.getSample (ch, k));
}

const std::vector<float>& VoiceMix::takeReady()
{
    // The shortest queue sets how many samples are ready, so a voice that starts later holds the
    // mix back and the others keep their extra samples queued.
    size_t ready = queued.front().size();
    for (const auto& queue : queued)
        ready = std::min (ready, queue.size());

    // One voice passes through untouched, to the bit.
    const float share = 1.0f / (float) queued.size();
    mixed.assign (ready, 0.0f);
    for (auto& queue : queued)
    {
        for (size_t i = 0; i < ready; ++i)
            mixed[i] += queue[i];
        queue.erase (queue.begin(), queue.begin() + (long) ready);
    }
    for (auto& sample : mixed)
    {
        sample *= share;
        // The peak is taken after scaling, so it describes the mixed values returned.
        loudest = std::max (loudest, std::abs (sample));
    }
    return mixed;
}
