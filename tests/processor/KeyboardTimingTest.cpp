// A key pressed on the MIDI keyboard reaches the voice at once, but changes
// the shift only at the voice's next detector run.

#include "engine/VoiceLengths.h"
#include "processor/VizaViziAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
struct Case
{
    const char* mode;
    int functionMode;
    double ratioAfterE; // over a detected A, "Pitch" "0"
};

class KeyboardTiming : public testing::TestWithParam<Case>
{
};

void fillTone (juce::AudioBuffer<float>& buffer, int& position)
{
    for (int k = 0; k < buffer.getNumSamples(); ++k, ++position)
        for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
            buffer.setSample (ch, k, 0.5f * (float) std::sin (2.0 * 3.141592653589793 * 220.0 * position / 44100.0));
}
} // namespace

TEST_P (KeyboardTiming, AKeyTakesEffectAtTheFirstDetectorRunAfterIt)
{
    VizaViziAudioProcessor processor;
    processor.engine.setParameterValue (FunctionModeIndex, (float) GetParam().functionMode);
    processor.engine.setParameterValue (PitchIndex, 6.0f); // "0"
    auto& voice = processor.engine.voices[0];

    int position = 0;
    juce::AudioBuffer<float> block (2, 256), sample (2, 1);
    juce::MidiBuffer none, pressE;
    pressE.addEvent (juce::MidiMessage::noteOn (3, 64, (juce::uint8) 80), 0);
    for (int b = 0; b < 20; ++b)
    {
        fillTone (block, position);
        processor.processBlock (block, none);
    }
    const double before = voice.ratio();

    fillTone (sample, position);
    processor.processBlock (sample, pressE);
    EXPECT_EQ (voice.currentSettings().rule.keyboardValue, 4.0);

    // The ratio moves only when the detector runs, which it does once per
    // detection interval of output hops: within the interval and one hop.
    const int interval = voiceLengthsAt (44100.0).detectionInterval;
    const int longestHop = voiceLengthsAt (44100.0).segment * 3;
    for (int n = 0; n < interval + longestHop && voice.ratio() == before; ++n)
    {
        fillTone (sample, position);
        processor.processBlock (sample, none);
    }
    ASSERT_NE (voice.ratio(), before) << "no detector run";
    EXPECT_NEAR (voice.ratio(), GetParam().ratioAfterE, 1e-12);
}

INSTANTIATE_TEST_SUITE_P (Modes, KeyboardTiming,
                          testing::Values (Case { "KeyboardModu", 1, std::pow (2.0, 4.0 / 12.0) },
                                           Case { "KeyboardForce", 2, std::pow (2.0, 7.0 / 12.0) }),
                          [] (const testing::TestParamInfo<Case>& info) { return std::string (info.param.mode); });
