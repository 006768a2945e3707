#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <deque>
#include <vector>

// Several voices rendered from one input, one plug-in instance each, mixed
// into one output: each instance's output, dry part included, counts
// 1/voices. So the dry signal keeps its "Blend" share and every voice gets
// an equal part of the wet share: a harmony of three voices sits where one
// voice would at the same "Blend", and the mix is no louder than its parts.
//
// The voices' outputs may start at different frames (with --align each
// drops its own delay), so each is queued until all have reached a frame.
class VoiceMix
{
public:
    VoiceMix (int voices, int channels);

    // Queues `voice`'s processed frames from `from` to the block's end.
    void add (int voice, const juce::AudioBuffer<float>& block, int from);

    // The frames every voice has reached, mixed and interleaved; they leave
    // the queues.
    const std::vector<float>& takeReady();

    // The largest magnitude of any sample taken so far.
    float peak() const { return loudest; }

private:
    int channels;
    std::vector<std::deque<float>> queued; // per voice, interleaved
    std::vector<float> mixed;
    float loudest = 0.0f;
};
