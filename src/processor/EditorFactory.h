#pragma once

namespace juce
{
class AudioProcessorEditor;
}

class VizaViziAudioProcessor;

// Defined by the editor layer, so that the processor can open its window
// without depending on the window's code.
juce::AudioProcessorEditor* createEditorWindow (VizaViziAudioProcessor& processor);
