#pragma once

#include "engine/PitchEngine.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <utility>
#include <vector>

// The mix --align makes: the voices run wet only, their output is moved
// earlier by the voice's constant delay, and the dry input is blended in
// here, so that a harmony stem lines up with the signal it came from.
//
// Between blocks it keeps the last `delay` dry frames; the first `delay`
// processed frames hold nothing of the input yet and are dropped.
class AlignedMix
{
public:
    // The plug-in's own mix, taken over: "Blend", and whether "Mono" gives
    // channel 1's dry signal to both channels.
    struct Settings
    {
        double blend = 1.0;
        bool dryFromFirstChannel = false;
    };

    AlignedMix (int channels, int delay, Settings settings);

    int delay() const { return delayFrames; }

    // From processed frame `position` on, mixes by `settings`, as the
    // plug-in's own mix follows a change made before the block starting there.
    void change (juce::int64 position, Settings settings);

    // The settings last given, whether or not they have come into effect.
    Settings latest() const;

    // Call with each block's input before it is processed.
    void keepDry (const juce::AudioBuffer<float>& input);

    // Mixes the delayed dry signal into the processed block starting at
    // processed frame `position`; returns how many of its leading frames
    // come before the output's start and are to be dropped.
    int mixInto (juce::AudioBuffer<float>& wet, juce::int64 position);

private:
    void takeChangesUpTo (juce::int64 position);

    int delayFrames;
    Settings current;
    std::vector<std::pair<juce::int64, Settings>> pending; // in order of position
    // Per channel: `delay` frames of the past, then the current block.
    std::vector<std::vector<float>> dry;
};

// Hands the plug-in's mix over to the aligned mix and leaves the plug-in
// running wet. Its "Blend" is taken only where `blendSet` (at the start, or
// when a change has just set it): otherwise the plug-in's is the wet 1 put
// there before, and `current`'s stays.
AlignedMix::Settings takePluginMix (PitchEngine& engine, AlignedMix::Settings current, bool blendSet);
