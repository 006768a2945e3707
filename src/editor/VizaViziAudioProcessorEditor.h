#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class VizaViziAudioProcessor;

// The plug-in's fixed-size window.
class VizaViziAudioProcessorEditor : public juce::AudioProcessorEditor
{
public:
    explicit VizaViziAudioProcessorEditor (VizaViziAudioProcessor& processor);
    ~VizaViziAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}

private:
    VizaViziAudioProcessor& ownerProcessor;
};
