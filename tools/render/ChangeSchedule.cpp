/*
 * Turns each resolved --change into a frame once, sorted stably so that changes at one frame keep
 * their given order. The render then calls applyBefore block by block with rising positions, and
 * the cursor `next` only moves forward. Each block that receives changes leaves one PlotMark, and
 * with --align a new mix taken from the plug-in.
 */
#include "ChangeSchedule.h"

#include "HostCalls.h"

#include <algorithm>

namespace
{
// A state holds at least its first value, the Blend.
bool setsBlend (const ResolvedChange& change)
{
    // A change without a parameter restores a whole state, which always sets the Blend.
    return ! change.given.parameter || *change.given.parameter == BlendIndex;
}
} // namespace

ChangeSchedule::ChangeSchedule (VizaViziAudioProcessor& plugin, const std::vector<ResolvedChange>& changes, double rate,
                                juce::int64 inputFrames)
    : processor (plugin), sampleRate (rate)
{
    for (const auto& change : changes)
        entries.push_back ({ changeFrame (change.given, sampleRate, inputFrames), change });
    std::stable_sort (entries.begin(), entries.end(), [] (const Entry& a, const Entry& b) { return a.frame < b.frame; });
}

void ChangeSchedule::applyBefore (juce::int64 position, int frames, AlignedMix* alignedMix)
{
    PlotMark mark { (double) position / sampleRate, {} };
    bool blendSet = false;
    // Any frame before the block's end applies, so changes the cursor has not reached yet also
    // land here. With 512-frame blocks, a change at frame 1000 applies before the block at 512.
    for (; next < entries.size() && entries[next].frame < position + frames; ++next)
    {
        apply (entries[next].change);
        blendSet = blendSet || setsBlend (entries[next].change);
        mark.label += (mark.label.empty() ? "" : ", ") + entries[next].change.label();
    }
    if (mark.label.empty())
        return;
    applied.push_back (mark);
    if (alignedMix != nullptr)
        alignedMix->change (position, takePluginMix (processor.engine, alignedMix->latest(), blendSet));
}

void ChangeSchedule::apply (const ResolvedChange& change)
{
    if (change.given.parameter)
        processor.engine.setParameterValue (*change.given.parameter, change.setterValue);
    else
        restoreStateLikeHost (processor, change.stateText);
}
