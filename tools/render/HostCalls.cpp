/*
 * Sets up the processor and restores its state as a host does.
 */
#include "HostCalls.h"

#include "ToolError.h"

void prepareLikeHost (juce::AudioProcessor& processor, int channels, double sampleRate, int blockSize)
{
    const auto set = channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    // The same layout goes on input and output, and a refused layout becomes an I/O error.
    if (! processor.setBusesLayout (layout))
        throw ioError ("the plug-in refuses " + std::to_string (channels) + " channels");

    processor.setNonRealtime (true);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
}

void restoreStateLikeHost (juce::AudioProcessor& processor, const std::string& stateText)
{
    // The size counts the NUL that c_str() ends with, so the data ends in a NUL as a host's saved
    // state does.
    processor.setStateInformation (stateText.c_str(), (int) stateText.size() + 1);
}
