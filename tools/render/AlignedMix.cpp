/*
 * Blends the dry input, delayed by `delay` frames, into the wet output. keepDry appends each input
 * block after the kept frames, and mixInto reads dry frames from the front and then erases one
 * block's worth, leaving the newest `delay` frames for the next block. Because of this, keepDry
 * must run before mixInto for the same block. Setting changes are queued with their positions and
 * apply from the first frame at or after them.
 */
#include "AlignedMix.h"

AlignedMix::AlignedMix (int channels, int delay, Settings settings)
    : delayFrames (delay), current (settings), dry ((size_t) channels, std::vector<float> ((size_t) delay, 0.0f))
{
}

void AlignedMix::change (juce::int64 position, Settings settings)
{
    pending.emplace_back (position, settings);
}

AlignedMix::Settings AlignedMix::latest() const
{
    return pending.empty() ? current : pending.back().second;
}

void AlignedMix::keepDry (const juce::AudioBuffer<float>& input)
{
    // The input must have at least as many channels as the mix was built with.
    for (size_t ch = 0; ch < dry.size(); ++ch)
    {
        const float* samples = input.getReadPointer ((int) ch);
        dry[ch].insert (dry[ch].end(), samples, samples + input.getNumSamples());
    }
}

void AlignedMix::takeChangesUpTo (juce::int64 position)
{
    // Relies on pending being in position order. Every due change is applied in turn, so the last
    // due one wins.
    while (! pending.empty() && pending.front().first <= position)
    {
        current = pending.front().second;
        pending.erase (pending.begin());
    }
}

int AlignedMix::mixInto (juce::AudioBuffer<float>& wet, juce::int64 position)
{
    const int frames = wet.getNumSamples();
    for (int k = 0; k < frames; ++k)
    {
        takeChangesUpTo (position + k);
        const double blend = current.blend;
        for (size_t ch = 0; ch < dry.size(); ++ch)
        {
            // In Mono, both channels read the dry frame from channel 0.
            const float dryFrame = dry[current.dryFromFirstChannel ? 0 : ch][(size_t) k];
            float& out = wet.getWritePointer ((int) ch)[k];
            // With blend 0.25, the output is 0.75 of the dry frame plus 0.25 of the wet one.
            out = (float) ((1.0 - blend) * (double) dryFrame + blend * (double) out);
        }
    }
    for (auto& channel : dry)
        channel.erase (channel.begin(), channel.begin() + frames);
    // The frames still before the output's start, clamped to the block. With delay 300 and blocks
    // of 256, position 0 gives 256, position 256 gives 44 and position 512 gives 0.
    return (int) juce::jlimit<juce::int64> (0, frames, delayFrames - position);
}

AlignedMix::Settings takePluginMix (PitchEngine& engine, AlignedMix::Settings current, bool blendSet)
{
    if (blendSet)
        current.blend = engine.parameters[BlendIndex]->plain.load();
    // Mono/Stereo choice 0 means Mono, which takes the dry signal from the first channel.
    current.dryFromFirstChannel = engine.parameters[MonoStereoIndex]->choiceIndex.load() == 0;
    // Setting the plug-in's Blend to 1 leaves it running fully wet, so the dry part comes only
    // from this mix.
    engine.setParameterValue (BlendIndex, 1.0f);
    return current;
}
