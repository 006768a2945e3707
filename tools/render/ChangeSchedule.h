#pragma once

#include "AlignedMix.h"
#include "PitchPlot.h"
#include "SettingChanges.h"

#include "processor/VizaViziAudioProcessor.h"

#include <vector>

// The --change settings over a render. Each reaches the plug-in before the
// block that holds its time, as a host changes a setting between blocks: a
// parameter through the setter the editor uses, a state as a host restores
// one.
class ChangeSchedule
{
public:
    // Throws a usage error naming a change at or past the input's end.
    ChangeSchedule (VizaViziAudioProcessor& processor, const std::vector<ResolvedChange>& changes, double sampleRate,
                    juce::int64 inputFrames);

    // Applies the changes that fall in the block of `frames` frames from
    // `position`, earlier times first and, at one time, in the order given.
    // With --align the plug-in runs wet, so the Blend and dry routing they
    // leave go to `alignedMix`, from the block's first frame on.
    void applyBefore (juce::int64 position, int frames, AlignedMix* alignedMix);

    // The changes applied so far, one mark for each block they applied
    // before, at its start.
    const std::vector<PlotMark>& marks() const { return applied; }

private:
    struct Entry
    {
        juce::int64 frame;
        ResolvedChange change;
    };

    void apply (const ResolvedChange& change);

    VizaViziAudioProcessor& processor;
    double sampleRate;
    std::vector<Entry> entries; // by frame
    size_t next = 0;
    std::vector<PlotMark> applied;
};
