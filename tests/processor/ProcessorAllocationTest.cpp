// The host's audio thread must never wait on the allocator: prepareToPlay
// sizes everything for the announced block, so from the first block on
// processBlock allocates nothing, whatever the parameters and MIDI do, and
// whatever the block size, longer than announced too.

#include "processor/VizaViziAudioProcessor.h"

#include <gtest/gtest.h>

#include "CountingAllocator.h"

#include <cmath>

namespace
{
void fill (juce::AudioBuffer<float>& buffer, int offset)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int k = 0; k < buffer.getNumSamples(); ++k)
            buffer.setSample (ch, k, 0.4f * std::sin (0.041f * (float) (offset + k) * (float) (ch + 1)));
}
} // namespace

TEST (ProcessorAllocation, NoneFromTheFirstBlockOn)
{
    VizaViziAudioProcessor processor;
    processor.prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 2048);
    juce::MidiBuffer midi;
    midi.ensureSize (64);
    fill (buffer, 0);
    juce::AudioBuffer<float> first (buffer.getArrayOfWritePointers(), 2, 512);
    int allocations = countingallocator::allocationsDuring ([&] { processor.processBlock (first, midi); });

    // Each change lands at the start of a block: new intervals, the switch
    // to two voices and back and to two again (the second voice then takes
    // over the first one's streams), a state restore, keyboard events and
    // the formants kept and shifted again.
    const std::pair<int, float> changes[] = {
        { PitchIndex, 13.0f },         { DetuneIndex, 0.8f },     { MonoStereoIndex, 1.0f },
        { FunctionModeIndex, 2.0f },   { TransientModeIndex, 0.0f }, { FullReinitId, 1.0f },
        { FormantsIndex, 1.0f },       { MonoStereoIndex, 0.0f }, { KeyIndex, 5.0f },
        { MonoStereoIndex, 1.0f },     { BlendIndex, 0.2f },      { FormantsIndex, 0.0f },
    };

    for (int block = 1; block < 70; ++block)
    {
        fill (buffer, block * 512);
        midi.clear();
        if (block % 5 == 0)
        {
            const auto& [index, value] = changes[(size_t) (block / 5) % std::size (changes)];
            processor.engine.setParameterValue (index, value);
            midi.addEvent (juce::MidiMessage::noteOn (1, 60 + block % 12, (juce::uint8) 90), block % 512);
            midi.addEvent (juce::MidiMessage::pitchWheel (1, 12000), 3);
        }
        // Now and then shorter than announced, or longer.
        const int size = block % 7 == 0 ? 100 : block % 11 == 0 ? 2048 : 512;
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, size);

        allocations += countingallocator::allocationsDuring ([&] { processor.processBlock (view, midi); });
        // A host may reset from its audio thread when processing stops.
        if (block == 42)
            allocations += countingallocator::allocationsDuring ([&] { processor.reset(); });
    }
    EXPECT_EQ (allocations, 0);
}
