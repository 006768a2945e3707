#include "VizaViziAudioProcessor.h"

#include "../engine/MidiKeyboard.h"
#include "../engine/ThreadRole.h"
#include "../engine/VoiceLatency.h"
#include "EditorFactory.h"

#include <cmath>
#include <utility>

namespace
{
// Blocks a host sends before it announces any size are taken in pieces of this.
constexpr int unannouncedBlockSize = 512;

void openMakerPage()
{
    juce::URL (makerPageAddress).launchInDefaultBrowser();
}
} // namespace

VizaViziAudioProcessor::VizaViziAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    const double hostRate = getSampleRate();
    controller.sampleRate = hostRate < 1.0 ? 44100.0 : hostRate;

    controller.editorSlot = &editorSlot;
    controller.container.component = editorSlot.component;
    engine.openWebPage = openMakerPage;
    // The host marks its session or preset unsaved: a VST3 host through its
    // dirty flag, an LV2 host through a state-changed event on the next run.
    engine.settingChanged = [this] {
        QUINTALOOM_NOT_ON_AUDIO_THREAD();
        updateHostDisplay (ChangeDetails().withNonParameterStateChanged (true));
    };
    engine.setup (controller.sampleRate, &controller, controller.choiceLists);
    growScratch (unannouncedBlockSize);
}

VizaViziAudioProcessor::~VizaViziAudioProcessor() = default;

// The scratch arrays are sized for the announced block here, off the audio
// thread; a host that sends more gets its block processed in pieces.
// After releaseResources the host starts anew, so at the same rate the
// voices return to silence rather than play what they held before the stop;
// without one (a host announcing a new block size) they go on undisturbed.
void VizaViziAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    QUINTALOOM_NOT_ON_AUDIO_THREAD();
    growScratch (maximumExpectedSamplesPerBlock);
    const bool released = std::exchange (streamsReleased, false);
    if (sampleRate != controller.sampleRate)
    {
        controller.sampleRate = sampleRate;
        engine.prepareVoices (sampleRate);
        return;
    }
    if (released)
        engine.reset();
}

void VizaViziAudioProcessor::releaseResources()
{
    streamsReleased = true;
}

// Hosts call this when the transport stops or processing ends: the queued
// output and every running state go, the settings and held keys stay.
void VizaViziAudioProcessor::reset()
{
    engine.reset();
}

// The voices' output ends their latency after the input does.
double VizaViziAudioProcessor::getTailLengthSeconds() const
{
    const int latency = voiceLatency (controller.sampleRate);
    return latency > 0 ? latency / controller.sampleRate : 0.0;
}

bool VizaViziAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto output = layouts.getMainOutputChannelSet();
    if (output != juce::AudioChannelSet::mono() && output != juce::AudioChannelSet::stereo())
        return false;
    return layouts.getMainInputChannelSet() == output;
}

// MIDI first, as for any block; then the audio in pieces no longer than the
// scratch arrays, which the engine answers as it would the whole block: its
// output does not depend on how the host cuts the input.
void VizaViziAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const ScopedThreadRole audioThread (ThreadRole::Audio);
    juce::ScopedNoDenormals noDenormals;

    const int numSamples = buffer.getNumSamples();
    const int inputChannels = getTotalNumInputChannels();
    for (int ch = inputChannels; ch < getTotalNumOutputChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    applyMidi (midiMessages);
    const int channels = juce::jmin (inputChannels, 2, buffer.getNumChannels());
    // At least one pass, so that a block without samples still reaches the engine.
    int start = 0;
    do
    {
        const int piece = juce::jmin (numSamples - start, scratchCapacity);
        processPiece (buffer, channels, start, piece);
        start += piece;
    } while (start < numSamples);
}

void VizaViziAudioProcessor::processPiece (juce::AudioBuffer<float>& buffer, int channels, int start, int numSamples)
{
    readHostChannels (buffer, channels, start, numSamples);

    const double* inputs[2] = { scratch[0].get(), scratch[1].get() };
    double* outputs[2] = { scratch[2].get(), scratch[3].get() };
    engine.process (inputs, numSamples, outputs);

    auto bus = getBusBuffer (buffer, true, 0);
    for (int ch = 0; ch < juce::jmin (channels, bus.getNumChannels()); ++ch)
    {
        float* destination = bus.getWritePointer (ch) + start;
        for (int k = 0; k < numSamples; ++k)
            destination[k] = (float) outputs[ch][k];
    }
}

// The arrays start zeroed, so the second input reads as silence when a mono
// layout feeds a stereo engine.
void VizaViziAudioProcessor::growScratch (int numSamples)
{
    if (scratchCapacity >= numSamples)
        return;
    for (auto& array : scratch)
        array.reset (new double[(size_t) numSamples]());
    scratchCapacity = numSamples;
}

// A NaN or infinity would stay in the voices' filters for the life of the
// instance, so the host border turns it into silence.
void VizaViziAudioProcessor::readHostChannels (const juce::AudioBuffer<float>& buffer, int channels, int start, int numSamples)
{
    for (int ch = 0; ch < channels; ++ch)
    {
        const float* source = buffer.getReadPointer (ch) + start;
        double* destination = scratch[ch].get();
        for (int k = 0; k < numSamples; ++k)
            destination[k] = std::isfinite (source[k]) ? (double) source[k] : 0.0;
    }
}

void VizaViziAudioProcessor::applyMidi (const juce::MidiBuffer& midiMessages)
{
    for (const auto event : midiMessages)
        applyMidiEvent (engine, event.data, event.numBytes);
}

juce::AudioProcessorEditor* VizaViziAudioProcessor::createEditor()
{
    return createEditorWindow (*this);
}

void VizaViziAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    const std::string text = engine.writeState();
    destData.append (text.c_str(), text.size() + 1);
}

void VizaViziAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const int size = data != nullptr && sizeInBytes > 0 ? sizeInBytes : 0;
    std::string text (size, '\0');
    if (size > 0)
        std::memcpy (text.data(), data, (size_t) size);

    engine.readState (text.c_str(), size);

    // Controls belong to the message thread; from any other thread the raised
    // controlsDirty flag lets the editor's next tick show the restored values.
    if (juce::MessageManager::existsAndIsCurrentThread())
        engine.refreshControls();
    engine.setParameterValue (FullReinitId, 1.0f);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VizaViziAudioProcessor();
}
