#pragma once

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Sets the bus layout matching the file's channels and prepares the
// processor, as a host does before the first block.
void prepareLikeHost (juce::AudioProcessor& processor, int channels, double sampleRate, int blockSize);

struct RenderJob
{
    juce::AudioFormatReader& input;
    juce::AudioFormatWriter& output;
    const juce::MidiMessageSequence& midiEvents; // timestamps in samples
    int blockSize = 512;
    juce::int64 outputFrames = 0; // past the input's end, silence is fed
    std::function<void (double)> onProgress;
};

void render (juce::AudioProcessor& processor, const RenderJob& job);
