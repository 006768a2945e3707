#include "VizaViziAudioProcessorEditor.h"

#include "../processor/EditorFactory.h"
#include "../processor/VizaViziAudioProcessor.h"

VizaViziAudioProcessorEditor::VizaViziAudioProcessorEditor (VizaViziAudioProcessor& processor)
    : juce::AudioProcessorEditor (processor), ownerProcessor (processor)
{
    ownerProcessor.editorSlot.component = this;
    setResizable (false, false);
    setSize (ownerProcessor.controller.editorWidth, ownerProcessor.controller.editorHeight);
}

VizaViziAudioProcessorEditor::~VizaViziAudioProcessorEditor()
{
    ownerProcessor.editorSlot.component = nullptr;
}

void VizaViziAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff474747));
    g.setColour (juce::Colours::white);
    g.setFont (24.0f);
    g.drawText ("Quintaloom", getLocalBounds(), juce::Justification::centred);
}

juce::AudioProcessorEditor* createEditorWindow (VizaViziAudioProcessor& processor)
{
    return new VizaViziAudioProcessorEditor (processor);
}
