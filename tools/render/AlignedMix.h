#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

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
    // `dryFromFirstChannel`: the plug-in's "Mono" gives channel 1's dry
    // signal to both channels, and so does this mix.
    AlignedMix (int channels, int delay, double blend, bool dryFromFirstChannel);

    int delay() const { return delayFrames; }

    // Call with each block's input before it is processed.
    void keepDry (const juce::AudioBuffer<float>& input);

    // Mixes the delayed dry signal into the processed block starting at
    // processed frame `position`; returns how many of its leading frames
    // come before the output's start and are to be dropped.
    int mixInto (juce::AudioBuffer<float>& wet, juce::int64 position);

private:
    int delayFrames;
    double blend;
    bool dryFromFirstChannel;
    // Per channel: `delay` frames of the past, then the current block.
    std::vector<std::vector<float>> dry;
};
