/*
 * Tests of VizaViziAudioProcessor as a host sees it: its fixed answers, which bus layouts it
 * accepts, pass-through at Blend zero, mono feeding, how the scratch arrays are sized and how long
 * blocks are split, MIDI in empty blocks, what prepareToPlay, reset and releaseResources keep or
 * drop, non-finite input, saved state, editor registration and any announced sample rate.
 * ProcessorFixture holds one processor and runs each block with an empty MidiBuffer. Tests that
 * need their own MIDI, or a second processor, call processBlock directly. fillTone takes an offset
 * so that a run of blocks forms one continuous tone, and layoutOf builds the one-input, one-output
 * layouts the bus tests ask about.
 */
#include "engine/VoiceLatency.h"
#include "processor/VizaViziAudioProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
using Set = juce::AudioChannelSet;

// Builds a layout with exactly one input bus and one output bus, the shape both setBusesLayout and
// checkBusesLayoutSupported are given here.
juce::AudioProcessor::BusesLayout layoutOf (const Set& in, const Set& out)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (in);
    layout.outputBuses.add (out);
    return layout;
}

// Channel ch gets a sine at (ch + 1) times the base step, so the channels always differ. The
// offset carries the phase across blocks: for 480-sample blocks, block n uses offset n * 480, so
// its sample 0 equals sample n * 480 of one long buffer.
void fillTone (juce::AudioBuffer<float>& buffer, int offset = 0)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int k = 0; k < buffer.getNumSamples(); ++k)
            buffer.setSample (ch, k, 0.5f * std::sin (0.0627f * (float) (k + offset) * (float) (ch + 1)));
}

struct ProcessorFixture : ::testing::Test
{
    void useLayout (const Set& set)
    {
        // A fatal assertion inside a helper returns only from the helper, so a refused layout
        // fails the test without stopping the caller.
        ASSERT_TRUE (processor.setBusesLayout (layoutOf (set, set)));
    }

    void run (juce::AudioBuffer<float>& buffer)
    {
        // A new empty MidiBuffer on each call, so no note or wheel event ever reaches the
        // processor through run.
        juce::MidiBuffer midi;
        processor.processBlock (buffer, midi);
    }

    VizaViziAudioProcessor processor;
};
} // namespace

TEST_F (ProcessorFixture, FixedAnswers)
{
    EXPECT_EQ (processor.getName(), "Quintaloom");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    // Nothing has been prepared yet, so the rate is 44100 and the tail is the voice latency in
    // seconds. The reported latency, by contrast, stays 0.
    EXPECT_EQ (processor.getTailLengthSeconds(), voiceLatency (44100.0) / 44100.0);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_TRUE (processor.getProgramName (0).isEmpty());
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());
    // No host parameters are published. The tests reach the settings only through
    // engine.setParameterValue.
    EXPECT_TRUE (processor.getParameters().isEmpty());
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_EQ (processor.controller.sampleRate, 44100.0);
    EXPECT_EQ (processor.engine.voices[0].latency(), voiceLatency (44100.0));
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
}

TEST_F (ProcessorFixture, LayoutsAcceptedAndRefused)
{
    struct Case
    {
        Set in, out;
        bool accepted;
    };
    // Only matching mono or stereo pairs are accepted. Mismatched widths, a disabled input and
    // every surround set are refused.
    const Case cases[] = {
        { Set::mono(), Set::mono(), true },
        { Set::stereo(), Set::stereo(), true },
        { Set::mono(), Set::stereo(), false },
        { Set::stereo(), Set::mono(), false },
        { Set::disabled(), Set::stereo(), false },
        { Set::create5point1(), Set::create5point1(), false },
        { Set::createLCR(), Set::createLCR(), false },
        { Set::quadraphonic(), Set::stereo(), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (processor.checkBusesLayoutSupported (layoutOf (c.in, c.out)), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
}

TEST_F (ProcessorFixture, BlendZeroPassesTheInputExactly)
{
    processor.engine.setParameterValue (BlendIndex, 0.0f);
    for (const auto& set : { Set::stereo(), Set::mono() })
    {
        useLayout (set);
        // Stereo processing is chosen only for the stereo layout, so each pass exercises the
        // matching path.
        processor.engine.setParameterValue (MonoStereoIndex, set == Set::stereo() ? 1.0f : 0.0f);
        juce::AudioBuffer<float> buffer (set.size(), 480);
        fillTone (buffer);
        // processBlock works in place, so the reference copy must be taken before run overwrites
        // the buffer.
        juce::AudioBuffer<float> input (buffer);
        for (int block = 0; block < 4; ++block)
        {
            run (buffer);
            for (int ch = 0; ch < set.size(); ++ch)
                for (int k = 0; k < buffer.getNumSamples(); ++k)
                    ASSERT_EQ (buffer.getSample (ch, k), input.getSample (ch, k)) << set.getDescription();
            fillTone (buffer, (block + 1) * 480);
            // The next block's input and its reference are refreshed together, so each comparison
            // uses that block's own input.
            input.makeCopyOf (buffer);
        }
    }
}

TEST_F (ProcessorFixture, MonoModeFeedsBothChannelsFromChannelZero)
{
    juce::AudioBuffer<float> a (2, 256), b (2, 256);
    fillTone (a);
    fillTone (b);
    b.applyGain (1, 0, 256, -3.0f); // channel 1 differs; mono mode must not read it
    VizaViziAudioProcessor other;
    // With no parameter set, both processors are expected to work in mono. a and b share channel 0
    // and differ only in channel 1.
    for (int block = 0; block < 8; ++block)
    {
        run (a);
        juce::MidiBuffer midi;
        other.processBlock (b, midi);
        for (int k = 0; k < 256; ++k)
        {
            ASSERT_EQ (a.getSample (0, k), a.getSample (1, k));
            // Output channel 1 of b equals a's output, so b's scaled channel 1 had no effect on
            // anything.
            ASSERT_EQ (a.getSample (0, k), b.getSample (1, k));
        }
        fillTone (a, (block + 1) * 256);
        fillTone (b, (block + 1) * 256);
        b.applyGain (1, 0, 256, -3.0f);
    }
}

TEST_F (ProcessorFixture, PrepareToPlaySizesTheScratchForTheAnnouncedBlock)
{
    const int unannounced = processor.getScratchCapacity();
    // Even with no prepareToPlay call, some capacity already exists.
    EXPECT_GT (unannounced, 0);
    // An announced size of 0 leaves the capacity as it is. Larger sizes grow it, and a later
    // smaller size or a new rate never shrinks it.
    processor.prepareToPlay (44100.0, 0);
    EXPECT_EQ (processor.getScratchCapacity(), unannounced);
    processor.prepareToPlay (44100.0, 4 * unannounced);
    EXPECT_EQ (processor.getScratchCapacity(), 4 * unannounced);
    processor.prepareToPlay (48000.0, 256);
    EXPECT_EQ (processor.getScratchCapacity(), 4 * unannounced);
}

// A host may send a block longer than it announced. It is processed in
// pieces of the announced size, to the same output as whole blocks, and the
// scratch arrays stay as they were. (A voice aligns to the length of its
// first call, so both start with the same short block.)
TEST (ProcessorLongBlocks, GiveTheSameOutputAsAnnouncedBlocks)
{
    constexpr int announced = 256;
    constexpr int sent = 1500;
    VizaViziAudioProcessor cut, whole;
    for (auto* p : { &cut, &whole })
    {
        p->engine.setParameterValue (PitchIndex, 13.0f);
        p->engine.setParameterValue (MonoStereoIndex, 1.0f);
    }
    // cut is told 256 but receives 1500-sample blocks. whole is told 1500, so it processes each
    // block in one go.
    cut.prepareToPlay (44100.0, announced);
    whole.prepareToPlay (44100.0, sent);
    // The pointer is kept so the end of the test can show that the array was never reallocated.
    const double* scratch = cut.getScratchArray (0);
    const int capacity = cut.getScratchCapacity();
    // This guarantees that cut really has to split the 1500-sample blocks.
    ASSERT_LT (capacity, sent);

    juce::MidiBuffer midi;
    int position = 0;
    for (int block = 0; block < 12; ++block)
    {
        const int length = block == 0 ? 100 : sent;
        juce::AudioBuffer<float> a (2, length), b (2, length);
        for (int k = 0; k < length; ++k)
            for (int ch = 0; ch < 2; ++ch)
            {
                // Both processors get identical input, so any difference in output comes from the
                // splitting alone.
                const float x = 0.4f * (float) std::sin (0.03 * (position + k) * (ch + 1));
                a.setSample (ch, k, x);
                b.setSample (ch, k, x);
            }
        position += length;
        cut.processBlock (a, midi);
        whole.processBlock (b, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < length; ++k)
                ASSERT_EQ (a.getSample (ch, k), b.getSample (ch, k)) << "block " << block << " channel " << ch << " sample " << k;
    }
    EXPECT_EQ (cut.getScratchCapacity(), capacity);
    EXPECT_EQ (cut.getScratchArray (0), scratch);
}

TEST_F (ProcessorFixture, ZeroLengthBlockStillRunsTheMidiStep)
{
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
    processor.processBlock (empty, midi);
    EXPECT_EQ (processor.engine.heldNoteCount, 1);
    // Note 64 is 5 * 12 + 4, so the key is 4 above C. No audio sample was needed for it to reach
    // the voice.
    EXPECT_DOUBLE_EQ (processor.engine.voices[0].currentSettings().rule.keyboardValue, 4.0); // E, counted from C
}

TEST_F (ProcessorFixture, PrepareToPlayRepreparesOnlyForANewRate)
{
    juce::AudioBuffer<float> buffer (2, 512);
    fillTone (buffer);
    run (buffer);
    // A voice only counts as sounding after audio has passed through it.
    ASSERT_TRUE (processor.engine.voices[0].sounding());

    processor.prepareToPlay (44100.0, 512);
    // The same rate again leaves the voices as they are.
    EXPECT_TRUE (processor.engine.voices[0].sounding());

    processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (processor.controller.sampleRate, 48000.0);
    EXPECT_EQ (processor.engine.voices[0].latency(), voiceLatency (48000.0));
    EXPECT_EQ (processor.engine.voices[1].latency(), voiceLatency (48000.0));
    EXPECT_FALSE (processor.engine.voices[0].sounding());
    // A new rate re-prepares both voices at its latency, silences them and asks for a full reinit.
    EXPECT_EQ (processor.engine.reinitLevel.load(), ReinitLevel::Full);
}

// A host's stop: reset() drops what the voices hold and keeps the settings,
// the held key and the pitch wheel; a restart after releaseResources at the
// same rate does the same. Without a release the voices go on. What is left
// is the filters' alternating offset against denormals, far below -120 dB.
TEST_F (ProcessorFixture, AStopLeavesNothingOfTheAudioBeforeIt)
{
    processor.engine.setParameterValue (PitchIndex, 13.0f);
    juce::MidiBuffer keys;
    keys.addEvent (juce::MidiMessage::noteOn (1, 64, (juce::uint8) 100), 0);
    keys.addEvent (juce::MidiMessage::pitchWheel (1, 12288), 0);
    juce::AudioBuffer<float> none (2, 0);
    // An empty block is enough to deliver the held note and the wheel before any audio runs.
    processor.processBlock (none, keys);

    // Feeds 20 blocks of tone, calls stop, then checks that the settings, the held key and the
    // wheel survived. It then runs 20 silent blocks and returns the loudest magnitude, taken
    // across both channels.
    const auto silenceAfter = [this] (const std::function<void()>& stop) {
        juce::AudioBuffer<float> buffer (2, 512);
        for (int block = 0; block < 20; ++block)
        {
            fillTone (buffer, block * 512);
            run (buffer);
        }
        stop();
        // 13 is the choice set at the start of the test. None of the stops may change it.
        EXPECT_EQ (processor.engine.parameters[PitchIndex]->choiceIndex.load(), 13);
        EXPECT_EQ (processor.engine.heldNoteCount, 1);
        EXPECT_NEAR (processor.engine.pitchBend, 1.0, 0.01);
        float loudest = 0.0f;
        for (int block = 0; block < 20; ++block)
        {
            buffer.clear();
            run (buffer);
            loudest = std::max (loudest, buffer.getMagnitude (0, 512));
        }
        return loudest;
    };

    EXPECT_LT (silenceAfter ([this] { processor.reset(); }), 1e-6f);
    EXPECT_LT (silenceAfter ([this] {
                   processor.releaseResources();
                   processor.prepareToPlay (44100.0, 512);
               }),
               1e-6f);
    // prepareToPlay at the same rate without a release keeps what the voices hold, so the old tone
    // still rings out above 0.1.
    EXPECT_GT (silenceAfter ([this] { processor.prepareToPlay (44100.0, 512); }), 0.1f);
}

TEST_F (ProcessorFixture, NonFiniteInputBecomesSilence)
{
    processor.engine.setParameterValue (BlendIndex, 1.0f);
    juce::AudioBuffer<float> buffer (2, 512);
    for (int block = 0; block < 40; ++block)
    {
        fillTone (buffer, block * 512);
        if (block < 3)
        {
            // A NaN on channel 0 and an infinity on channel 1, in only the first three blocks. The
            // remaining 37 blocks show that nothing non-finite lingers.
            buffer.setSample (0, 7, std::numeric_limits<float>::quiet_NaN());
            buffer.setSample (1, 9, std::numeric_limits<float>::infinity());
        }
        run (buffer);
        for (int ch = 0; ch < 2; ++ch)
            for (int k = 0; k < 512; ++k)
                ASSERT_TRUE (std::isfinite (buffer.getSample (ch, k))) << "block " << block;
    }
}

TEST_F (ProcessorFixture, StateRoundTripAndRestoreRequest)
{
    juce::MemoryBlock fresh;
    fresh.append ("xy", 2);
    processor.getStateInformation (fresh);
    // The state is appended after the existing "xy". Eight values of five characters plus seven
    // commas make 47, and a terminating zero makes 48.
    ASSERT_EQ (fresh.getSize(), 2u + 48u);
    // Reading from byte 2 as a C string stops at that terminating zero.
    EXPECT_EQ (std::string ((const char*) fresh.getData() + 2), "0.500,0.500,0.033,0.000,1.000,0.000,0.000,0.000");

    processor.engine.setParameterValue (BlendIndex, 0.25f);
    processor.engine.setParameterValue (PitchIndex, 13.0f);
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);

    VizaViziAudioProcessor other;
    // Cleared first, so the later check proves that setStateInformation itself sets the request.
    other.engine.reinitRequested = false;
    other.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_EQ (other.engine.parameters[PitchIndex]->choiceIndex, 13);
    EXPECT_DOUBLE_EQ (other.engine.parameters[BlendIndex]->plain, 0.25);
    EXPECT_TRUE (other.engine.reinitRequested);
    EXPECT_EQ (other.engine.reinitLevel.load(), ReinitLevel::Full);

    // An empty state restores nothing: the harmony does not fall silent.
    other.setStateInformation (nullptr, 0);
    EXPECT_DOUBLE_EQ (other.engine.parameters[BlendIndex]->plain, 0.25);
    EXPECT_EQ (other.engine.parameters[PitchIndex]->choiceIndex, 13);
}

TEST_F (ProcessorFixture, EditorRegistersWhileOpen)
{
    for (int round = 0; round < 2; ++round)
    {
        // Two rounds show that the editor registers itself in editorSlot when created and clears
        // the slot when destroyed, both times.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getWidth(), 600);
        EXPECT_EQ (editor->getHeight(), 400);
        // The editor is a fixed 600 by 400 and cannot be resized.
        EXPECT_FALSE (editor->isResizable());
        EXPECT_EQ (processor.editorSlot.component, editor.get());
        editor.reset();
        EXPECT_EQ (processor.editorSlot.component, nullptr);
    }
}

// A host may announce any rate. Where the voices cannot run they pass the
// input through, so the plug-in passes it unchanged and has no tail; where
// they run, the tail is their latency.
TEST_F (ProcessorFixture, AnyAnnouncedRateReturnsAndStaysInBounds)
{
    struct Case
    {
        double rate;
        bool voicesRun;
    };
    const Case cases[] = {
        { 0.0, false }, { 1.0, false }, { 300.0, false }, { 399.0, false }, { -48000.0, false },
        { std::nan (""), false }, { 1.0e12, false }, { 400.0, true }, { 1000.0, true }, { 8000.0, true },
        { 384000.0, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rate);
        processor.prepareToPlay (c.rate, 512);
        // When the voices do not run, the tail is exactly zero. Otherwise it is the latency at
        // that rate, in seconds.
        EXPECT_EQ (processor.getTailLengthSeconds(), c.voicesRun ? voiceLatency (c.rate) / c.rate : 0.0);

        juce::AudioBuffer<float> buffer (2, 512);
        for (int block = 0; block < 4; ++block)
        {
            fillTone (buffer, block * 512);
            juce::AudioBuffer<float> input (buffer);
            run (buffer);
            for (int k = 0; k < 512; ++k)
            {
                ASSERT_TRUE (std::isfinite (buffer.getSample (0, k)));
                if (! c.voicesRun)
                {
                    // Pass-through is checked exactly, but on channel 0 only. Finiteness is
                    // checked for every case.
                    ASSERT_EQ (buffer.getSample (0, k), input.getSample (0, k)) << k;
                }
            }
        }
    }
}
