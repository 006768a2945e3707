#include "AlignedMix.h"

AlignedMix::AlignedMix (int channels, int delay, double blendValue, bool firstChannelOnly)
    : delayFrames (delay), blend (blendValue), dryFromFirstChannel (firstChannelOnly),
      dry ((size_t) channels, std::vector<float> ((size_t) delay, 0.0f))
{
}

void AlignedMix::keepDry (const juce::AudioBuffer<float>& input)
{
    for (size_t ch = 0; ch < dry.size(); ++ch)
    {
        const float* samples = input.getReadPointer (dryFromFirstChannel ? 0 : (int) ch);
        dry[ch].insert (dry[ch].end(), samples, samples + input.getNumSamples());
    }
}

int AlignedMix::mixInto (juce::AudioBuffer<float>& wet, juce::int64 position)
{
    const int frames = wet.getNumSamples();
    for (size_t ch = 0; ch < dry.size(); ++ch)
    {
        float* out = wet.getWritePointer ((int) ch);
        for (int k = 0; k < frames; ++k)
            out[k] = (float) ((1.0 - blend) * (double) dry[ch][(size_t) k] + blend * (double) out[k]);
        dry[ch].erase (dry[ch].begin(), dry[ch].begin() + frames);
    }
    return (int) juce::jlimit<juce::int64> (0, frames, delayFrames - position);
}
