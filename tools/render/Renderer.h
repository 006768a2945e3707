#pragma once

#include "OutputFile.h"
#include "SoundFileInput.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Sets the bus layout matching the file's channels and prepares the
// processor, as a host does before the first block.
void prepareLikeHost (juce::AudioProcessor& processor, int channels, double sampleRate, int blockSize);

struct RenderJob
{
    SoundFileInput& input;
    OutputFile& output;
    const juce::MidiMessageSequence& midiEvents; // timestamps in samples
    int blockSize = 512;
    juce::int64 tailFrames = 0; // silence fed after the input's last frame
    std::function<void (double)> onProgress;
};

// Feeds the input block by block until its data ends, then the tail; every
// block but the last is whole, as a host plays them. Returns the frames
// written.
juce::int64 render (juce::AudioProcessor& processor, const RenderJob& job);
