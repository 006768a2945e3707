#pragma once

#include "../widgets/pcontroller.h"
#include "../widgets/pkComponent.h"
#include "../engine/PitchEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The plug-in as the host sees it: converts each host block to double
// precision, hands the MIDI events and the block to the engine, and keeps the
// settings in the state blob.
class VizaViziAudioProcessor : public juce::AudioProcessor
{
public:
    VizaViziAudioProcessor();
    ~VizaViziAudioProcessor() override;

    const juce::String getName() const override { return "Quintaloom"; }
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void reset() override;

    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool isMidiEffect() const override { return false; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    int getScratchCapacity() const { return scratchCapacity; }
    const double* getScratchArray (int index) const { return scratch[index].get(); }

    PitchEngine engine;
    pcontroller controller { &engine };
    pkComponentE editorSlot;

private:
    void growScratch (int numSamples);
    void processPiece (juce::AudioBuffer<float>& buffer, int channels, int start, int numSamples);
    void readHostChannels (const juce::AudioBuffer<float>& buffer, int channels, int start, int numSamples);
    void applyMidi (const juce::MidiBuffer& midiMessages);

    // Two input arrays, then two output arrays, sized off the audio thread.
    // They only ever grow.
    std::unique_ptr<double[]> scratch[4];
    int scratchCapacity = 0;
    // Set when the host stops processing; what the voices then hold belongs
    // to the audio before the stop.
    bool streamsReleased = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VizaViziAudioProcessor)
};
