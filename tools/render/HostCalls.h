#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>

// What a host does to the plug-in outside its blocks.

// Sets the bus layout matching the file's channels and prepares the
// processor, as a host does before the first block.
void prepareLikeHost (juce::AudioProcessor& processor, int channels, double sampleRate, int blockSize);

// Restores a state text as a host restores the plug-in's saved state, which
// ends in a NUL.
void restoreStateLikeHost (juce::AudioProcessor& processor, const std::string& stateText);
