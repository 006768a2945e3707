#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class VizaViziAudioProcessor;
class pcontroller;

// The plug-in's fixed-size window. It draws nothing itself: the processor's
// controller fills it with controls, whose changes the window hands on to the
// parameter setter, and its timer drives the tuner.
class VizaViziAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     public juce::Button::Listener,
                                     public juce::Slider::Listener,
                                     public juce::ComboBox::Listener,
                                     public juce::TextEditor::Listener,
                                     public juce::Timer
{
public:
    explicit VizaViziAudioProcessorEditor (VizaViziAudioProcessor& processor);
    ~VizaViziAudioProcessorEditor() override;

    void paint (juce::Graphics&) override {}
    void resized() override {}

    void buttonClicked (juce::Button* button) override;
    void buttonStateChanged (juce::Button*) override {}
    void sliderValueChanged (juce::Slider* slider) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void textEditorFocusLost (juce::TextEditor& editor) override;
    void timerCallback() override;

    static constexpr int tickMilliseconds = 33;

private:
    // Hands a control's value to the setter under the number its component
    // ID carries: a parameter index or a reserved id.
    void send (const juce::Component& control, float value);

    pcontroller* guiController = nullptr;
    VizaViziAudioProcessor* ownerProcessor = nullptr;
    juce::TooltipWindow tooltipWindow;
};
