/*
 * Checks PitchEngine against a bare voice: the fixture feeds a 441 Hz tone on the left and a 300
 * Hz tone on the right, 40 blocks of 512 samples each, and tests either compare whole output
 * streams with a voice run on its own or look at voice state after parameter changes. `position`
 * is shared by every `run` call in a test, so runs continue the tones where the previous one
 * stopped, and the blocks of one test may not add up to more than 40 unless `position` is rewound.
 * Parameters are set between `process` calls and reach the voices at the next block.
 */
#include "engine/PitchEngine.h"

#include "VoiceTestSignals.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 44100.0;
constexpr int block = 512;

struct PitchEngineFixture : ::testing::Test
{
    PitchEngineFixture()
    {
        // `setup` comes before the tones are made and before any parameter or process call, since
        // every test here drives `engine` straight away.
        engine.setup (rate, nullptr, lists);
        left = voicetest::sine (441.0, rate, block * 40);
        right = voicetest::sine (300.0, rate, block * 40, 0.3);
    }

    // Runs `blocks` blocks of the test tones through the engine.
    void run (int blocks, std::vector<double>* outLeft = nullptr, std::vector<double>* outRight = nullptr)
    {
        // These two block buffers are reused; a block is appended to a caller's vector only if
        // that vector was passed, so a test can record one side, both or neither.
        std::vector<double> o0 (block), o1 (block);
        for (int b = 0; b < blocks; ++b, ++position)
        {
            // With 512-sample blocks and 40 blocks of tone, `position` must stay below 40 or these
            // pointers run past the tones.
            const double* inputs[2] = { left.data() + position * block, right.data() + position * block };
            double* outputs[2] = { o0.data(), o1.data() };
            engine.process (inputs, block, outputs);
            if (outLeft != nullptr)
                outLeft->insert (outLeft->end(), o0.begin(), o0.end());
            if (outRight != nullptr)
                outRight->insert (outRight->end(), o1.begin(), o1.end());
        }
    }

    ChoiceLists lists;
    PitchEngine engine;
    std::vector<double> left, right;
    int position = 0;
};

// A voice set up as the engine sets up its voices for the default parameters.
std::vector<double> referenceVoice (const std::vector<double>& input, int blocks)
{
    // A fresh engine with default parameters is used only for its voice 0, which is run directly
    // in 512-sample blocks, so the result is the shifted signal with no dry mix and no engine
    // routing.
    ChoiceLists lists;
    PitchEngine reference;
    reference.setup (rate, nullptr, lists);
    std::vector<double> in (input.begin(), input.begin() + blocks * block);
    return voicetest::runInBlocks (reference.voices[0], in, block);
}
} // namespace

TEST_F (PitchEngineFixture, BlendMixesDryAndShiftedSampleBySample)
{
    // The wet stream is made once; each blend value gets its own fresh engine so every run starts
    // from the same voice state that produced `wet`.
    const std::vector<double> wet = referenceVoice (left, 12);
    for (const float blend : { 0.0f, 0.5f, 1.0f, 0.3f })
    {
        SCOPED_TRACE (blend);
        ChoiceLists otherLists;
        PitchEngine other;
        other.setup (rate, nullptr, otherLists);
        other.setParameterValue (BlendIndex, blend);
        std::vector<double> o0 (block), o1 (block);
        for (int b = 0; b < 12; ++b)
        {
            const double* inputs[2] = { left.data() + b * block, right.data() + b * block };
            double* outputs[2] = { o0.data(), o1.data() };
            other.process (inputs, block, outputs);
            for (int k = 0; k < block; ++k)
            {
                const double x = left[(size_t) (b * block + k)];
                // The float blend is widened to double, and the comparison below is exact, so the
                // expected mix must use the same formula and order: blend 0.5, dry 0.2, wet 0.6
                // gives 0.5·0.2 + 0.5·0.6 = 0.4; blend 0 must return the dry sample and blend 1
                // the wet one unchanged.
                const double b64 = blend;
                ASSERT_EQ (o0[(size_t) k], (1.0 - b64) * x + b64 * wet[(size_t) (b * block + k)]);
                // In the default mono setting the right output copies the left, sample for sample.
                ASSERT_EQ (o1[(size_t) k], o0[(size_t) k]);
            }
        }
    }
}

TEST_F (PitchEngineFixture, MonoIgnoresTheSecondInput)
{
    std::vector<double> a, b;
    // The fixture's engine hears the 300 Hz right tone and `other` hears silence there; equal left
    // outputs show the mono path reads only the first input.
    run (10, &a);
    ChoiceLists otherLists;
    PitchEngine other;
    other.setup (rate, nullptr, otherLists);
    std::vector<double> silence (block, 0.0), o0 (block), o1 (block);
    for (int blockIndex = 0; blockIndex < 10; ++blockIndex)
    {
        const double* inputs[2] = { left.data() + blockIndex * block, silence.data() };
        double* outputs[2] = { o0.data(), o1.data() };
        other.process (inputs, block, outputs);
        b.insert (b.end(), o0.begin(), o0.end());
    }
    EXPECT_EQ (a, b);
}

TEST_F (PitchEngineFixture, StereoRunsOneVoicePerChannel)
{
    // With "Blend" 1 each side must equal a lone voice fed only that side, which also shows voice
    // 1 starts from the same state as voice 0.
    engine.setParameterValue (MonoStereoIndex, 1.0f);
    engine.setParameterValue (BlendIndex, 1.0f);
    std::vector<double> outLeft, outRight;
    run (12, &outLeft, &outRight);

    EXPECT_EQ (engine.activeVoiceCount, 2);
    EXPECT_EQ (outLeft, referenceVoice (left, 12));
    EXPECT_EQ (outRight, referenceVoice (right, 12));
}

// Which change reaches a sounding voice how. Every change but "Blend" raises
// a request, and none restarts the voice: it keeps its queue, its input and
// what it detected. Only changes of what the ratio follows move the ratio,
// and a new ratio brings a new band-limit design, faded in at the next hop.
TEST_F (PitchEngineFixture, ChangesReachASoundingVoiceWithoutRestartingIt)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, float>> changes;
        bool requested;
        bool ratioMoves;
    };
    // `requested` is whether setting the values raises `reinitRequested`; `ratioMoves` is whether
    // voice 0's ratio differs afterwards. "Blend" alone raises nothing; `FullReinitId` is set like
    // any parameter.
    const Case cases[] = {
        { "Blend", { { BlendIndex, 0.9f } }, false, false },
        { "Detune", { { DetuneIndex, 0.75f } }, true, true },
        { "Pitch", { { PitchIndex, 13.0f } }, true, true },
        { "Key", { { KeyIndex, 4.0f } }, true, true },
        { "Transient Mode", { { TransientModeIndex, 0.0f } }, true, false },
        { "Detect Mode", { { DetectModeIndex, 1.0f } }, true, false },
        { "Function Mode", { { FunctionModeIndex, 2.0f } }, true, true },
        { "Detune with Key", { { DetuneIndex, 0.75f }, { KeyIndex, 4.0f } }, true, true },
        { "Mono to Stereo", { { MonoStereoIndex, 1.0f } }, true, false },
        { "state restore", { { FullReinitId, 1.0f } }, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ChoiceLists caseLists;
        PitchEngine fresh;
        fresh.setup (rate, nullptr, caseLists);
        std::vector<double> o0 (block), o1 (block);
        // Ten blocks give the detector time to settle within 1 Hz of 441 before the change.
        for (int b = 0; b < 10; ++b)
        {
            const double* inputs[2] = { left.data() + b * block, right.data() + b * block };
            double* outputs[2] = { o0.data(), o1.data() };
            fresh.process (inputs, block, outputs);
        }
        const auto& voice = fresh.voices[0];
        const double detected = voice.detectedFrequency();
        ASSERT_NEAR (detected, 441.0, 1.0);
        const int queued = voice.queuedOutputSpan();
        const double ratio = voice.ratio();
        // The streams stay as they were: the same hops made the same output.
        const PitchVoice untouched = voice;

        for (const auto& [index, value] : c.changes)
            fresh.setParameterValue (index, value);
        EXPECT_EQ (fresh.reinitRequested, c.requested);
        // The flag is cleared as it is read and the parameters applied once, so a raised request
        // is handled the way a single consumer would handle it.
        if (fresh.reinitRequested.exchange (false))
            fresh.applyParameters();

        EXPECT_TRUE (voice.sounding());
        EXPECT_EQ (voice.detectedFrequency(), detected);
        EXPECT_EQ (voice.queuedOutputSpan(), queued);
        EXPECT_EQ (voice.ratio() != ratio, c.ratioMoves);
        // The queued output plays as it would have without the change: hops
        // only add to its end.
        PitchVoice changed = voice;
        PitchVoice unchanged = untouched;
        std::vector<double> fromChanged (static_cast<size_t> (queued)), fromUnchanged (fromChanged.size());
        const std::vector<double> silence (fromChanged.size(), 0.0);
        // Only the samples already queued before the change are drawn, one per call, with silent
        // input; both copies must then give the same samples, whatever ratio the changed one now
        // holds.
        for (int k = 0; k < queued; ++k)
        {
            changed.process (silence.data() + k, fromChanged.data() + k, 1);
            unchanged.process (silence.data() + k, fromUnchanged.data() + k, 1);
        }
        EXPECT_EQ (fromChanged, fromUnchanged);
        // The checked level is `Full` after every case, "Blend" included.
        EXPECT_EQ (fresh.reinitLevel.load(), ReinitLevel::Full);
    }
}

// "Detect Mode" only switches the tuner: toggling it leaves the sound as it
// would have been, to the bit.
TEST_F (PitchEngineFixture, DetectModeTouchesNoAudio)
{
    std::vector<double> plain;
    run (30, &plain);

    ChoiceLists otherLists;
    PitchEngine toggled;
    toggled.setup (rate, nullptr, otherLists);
    std::vector<double> o0 (block), o1 (block), toggledOutput;
    for (int b = 0; b < 30; ++b)
    {
        // The mode flips every block (0, 1, 0, 1, …) while both inputs match the fixture run, so
        // any effect on audio would show in the left output.
        toggled.setParameterValue (DetectModeIndex, (float) (b % 2));
        const double* inputs[2] = { left.data() + b * block, right.data() + b * block };
        double* outputs[2] = { o0.data(), o1.data() };
        toggled.process (inputs, block, outputs);
        toggledOutput.insert (toggledOutput.end(), o0.begin(), o0.end());
    }
    EXPECT_EQ (toggledOutput, plain);
}

TEST_F (PitchEngineFixture, TransientModeReachesAnIdleVoiceWhenStereoIsChosen)
{
    // In mono only voice 0 takes the change; idle voice 1 keeps true until "Stereo" brings it in.
    // Back in mono, setting the mode to 1 reaches voice 0 while voice 1 keeps false.
    engine.setParameterValue (TransientModeIndex, 0.0f);
    run (1);
    EXPECT_FALSE (engine.voices[0].currentSettings().transientMode);
    EXPECT_TRUE (engine.voices[1].currentSettings().transientMode);

    engine.setParameterValue (MonoStereoIndex, 1.0f);
    run (1);
    EXPECT_FALSE (engine.voices[1].currentSettings().transientMode);

    engine.setParameterValue (MonoStereoIndex, 0.0f);
    engine.setParameterValue (TransientModeIndex, 1.0f);
    run (1);
    EXPECT_TRUE (engine.voices[0].currentSettings().transientMode);
    EXPECT_FALSE (engine.voices[1].currentSettings().transientMode);
}

TEST_F (PitchEngineFixture, PitchChoicesMapToModesAndIntervals)
{
    struct Case
    {
        int function, pitch;
        RatioMode mode;
        int row, semitones;
    };
    // With "Function Mode" 0, pitch choices 0 to 5 are harmony rows 0 to 5, 6 is a fixed 0
    // semitones, 7 to 18 rise 1 to 12 and 19 to 30 fall 1 to 12 (19 gives -1, 30 gives -12); modes
    // 1 and 2 keep the semitone mapping under keyboard modes, and a harmony choice there (pitch 3)
    // gives 0.
    const Case cases[] = {
        { 0, 0, RatioMode::Harmony, 0, 0 },   { 0, 5, RatioMode::Harmony, 5, 0 },   { 0, 6, RatioMode::Fixed, -1, 0 },
        { 0, 7, RatioMode::Fixed, -1, 1 },    { 0, 18, RatioMode::Fixed, -1, 12 },  { 0, 19, RatioMode::Fixed, -1, -1 },
        { 0, 30, RatioMode::Fixed, -1, -12 }, { 1, 3, RatioMode::KeyboardModu, -1, 0 }, { 1, 18, RatioMode::KeyboardModu, -1, 12 },
        { 2, 30, RatioMode::KeyboardForce, -1, -12 }, { 2, 6, RatioMode::KeyboardForce, -1, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "function " << c.function << " pitch " << c.pitch);
        engine.setParameterValue (FunctionModeIndex, (float) c.function);
        engine.setParameterValue (PitchIndex, (float) c.pitch);
        engine.setParameterValue (KeyIndex, 7.0f);
        // One block per case lets the new settings reach voice 0; all cases share the fixture
        // engine and use 11 of its 40 blocks.
        run (1);
        const IntervalRule& rule = engine.voices[0].currentSettings().rule;
        EXPECT_EQ (rule.mode, c.mode);
        EXPECT_EQ (rule.harmonyRow, c.row);
        EXPECT_EQ (rule.semitones, c.semitones);
        if (c.mode == RatioMode::Harmony)
        {
            // With "Key" 7 a harmony rule carries a key offset of 5.
            EXPECT_EQ (rule.keyOffset, 5);
        }
    }
}

// The tuner hears nothing before the first detection and in a rest; a tone
// clears the flag. The published frequency itself is the detector's.
TEST_F (PitchEngineFixture, TheTunerKnowsSilenceFromANote)
{
    // No block has been processed yet, so the tuner starts out reporting silence.
    EXPECT_TRUE (engine.tunerHearsSilence.load());
    run (20);
    EXPECT_FALSE (engine.tunerHearsSilence.load());
    EXPECT_NEAR (engine.tunerFrequency.load(), 441.0, 2.0);

    std::fill (left.begin(), left.end(), 0.0);
    // Rewinding lets the second 20 blocks read the now-zeroed left tone without passing the 40
    // blocks held.
    position = 0;
    run (20);
    EXPECT_TRUE (engine.tunerHearsSilence.load());
    // In a rest the published frequency is expected above 5000 Hz, far from the 441 Hz tone.
    EXPECT_GT (engine.tunerFrequency.load(), 5000.0);
}
