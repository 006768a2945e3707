// Once a voice has answered an alignment with its latency's silence, its
// output never runs short again: no run of zero-filled samples while the
// input sounds, whatever the host's block size and however the ratio moves.

#include "EngineRun.h"
#include "VoiceTestSignals.h"
#include "engine/VoiceLatency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

using namespace enginetest;

namespace
{
// A sawtooth melody over two octaves and a half, 0.25 s a note, never silent.
std::vector<double> sawtoothMelody (double sampleRate, double seconds)
{
    const double notes[] { 196.0, 261.63, 329.63, 110.0, 440.0, 523.25, 146.83, 392.0, 87.31, 659.25 };
    std::vector<double> samples (static_cast<size_t> (sampleRate * seconds));
    double phase = 0.0;
    for (size_t n = 0; n < samples.size(); ++n)
    {
        phase += notes[(n / static_cast<size_t> (sampleRate / 4)) % 10] / sampleRate;
        phase -= std::floor (phase);
        samples[n] = 0.6 * (2.0 * phase - 0.99);
    }
    return samples;
}

// Zero samples at or after the first nonzero one at or after `from`.
struct Silence
{
    size_t leading = 0;
    size_t holes = 0;
};

Silence silenceFrom (const std::vector<double>& output, size_t from)
{
    Silence s;
    size_t t = from;
    while (t < output.size() && output[t] == 0.0)
        ++t;
    s.leading = t - from;
    for (; t < output.size(); ++t)
        s.holes += output[t] == 0.0 ? 1 : 0;
    return s;
}

struct Setting
{
    const char* name;
    std::vector<Event> events;
};

// Each starts "Blend" at 1, so the engine's output is the voice's alone.
std::vector<Setting> settings()
{
    const auto start = [] (std::vector<Event> rest) {
        rest.insert (rest.begin(), setParameter (0.0, BlendIndex, 1.0f));
        return rest;
    };
    return {
        { "+7", start ({ setParameter (0.0, PitchIndex, 13.0f) }) },
        { "-12 detuned down", start ({ setParameter (0.0, PitchIndex, 30.0f), setParameter (0.0, DetuneIndex, 0.0f) }) },
        { "3rd Harmony in C", start ({ setParameter (0.0, PitchIndex, 1.0f) }) },
        { "5th Harmony in G", start ({ setParameter (0.0, PitchIndex, 3.0f), setParameter (0.0, KeyIndex, 7.0f) }) },
        // G a fifth below, then C with the wheel down: the lowest ratio
        { "Keyboard-Modu -12", start ({ setParameter (0.0, PitchIndex, 30.0f), setParameter (0.0, FunctionModeIndex, 1.0f),
                                        pressKey (0.0, 67), pressKey (0.9, 60), moveWheel (1.3, 0) }) },
        // C, then B with the wheel up: ratios held at the highest bound
        { "Keyboard-Force +12", start ({ setParameter (0.0, PitchIndex, 18.0f), setParameter (0.0, FunctionModeIndex, 2.0f),
                                         pressKey (0.0, 60), pressKey (0.9, 71), moveWheel (1.3, 16383) }) },
    };
}

struct ContinuityCase
{
    size_t setting;
    int blockSize;
    double sampleRate;
};

std::ostream& operator<< (std::ostream& os, const ContinuityCase& c)
{
    return os << settings()[c.setting].name << ", " << c.blockSize << "-sample blocks at " << c.sampleRate << " Hz";
}

class Continuity : public testing::TestWithParam<ContinuityCase> {};

TEST_P (Continuity, NoHoleAfterTheFirstOutputSample)
{
    const auto& c = GetParam();
    ChoiceLists lists;
    PitchEngine engine;
    engine.setup (c.sampleRate, nullptr, lists);

    const EngineRun run (engine, sawtoothMelody (c.sampleRate, 2.5), c.blockSize, c.sampleRate, settings()[c.setting].events);

    // A freshly prepared voice's first segment starts from an exact zero
    // standing for the previous segment's end: one sample past the latency.
    const Silence s = silenceFrom (run.left, 0);
    EXPECT_LE (s.leading, static_cast<size_t> (voiceLatency (c.sampleRate)) + 1);
    EXPECT_EQ (s.holes, 0u);
}

std::vector<ContinuityCase> continuityCases()
{
    std::vector<ContinuityCase> cases;
    for (size_t setting = 0; setting < settings().size(); ++setting)
        for (const int blockSize : { 1, 64, 512, 4096, 8192 })
            for (const double rate : { 44100.0, 48000.0 })
                cases.push_back ({ setting, blockSize, rate });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (SettingsBlocksAndRates, Continuity, testing::ValuesIn (continuityCases()));

// A state text with the given "Pitch" and "Key" choices, "Blend" 1.
std::string stateWith (int pitch, int key)
{
    ChoiceLists lists;
    PitchEngine scratch;
    scratch.setup (44100.0, nullptr, lists);
    scratch.setParameterValue (BlendIndex, 1.0f);
    scratch.setParameterValue (PitchIndex, static_cast<float> (pitch));
    scratch.setParameterValue (KeyIndex, static_cast<float> (key));
    return scratch.writeState();
}

Event restoreState (double seconds, const std::string& text)
{
    return { seconds, [=] (PitchEngine& e) {
        e.readState (text.c_str(), static_cast<int> (text.size()));
        e.setParameterValue (FullReinitId, 1.0f);
    } };
}

// A change every `every` seconds for the length of the signal, each the
// next value of `values` for parameter `index`.
std::vector<Event> stepped (int index, std::vector<float> values, double every, double seconds)
{
    std::vector<Event> events { setParameter (0.0, BlendIndex, 1.0f) };
    for (int n = 1; n * every < seconds; ++n)
        events.push_back (setParameter (n * every, index, values[static_cast<size_t> (n) % values.size()]));
    return events;
}

struct ChangeSequence
{
    const char* name;
    std::function<std::vector<Event> (double seconds)> events;
};

std::vector<ChangeSequence> changeSequences()
{
    std::vector<ChangeSequence> sequences {
        { "Detune every 20 ms", [] (double s) { return stepped (DetuneIndex, { 0.2f, 0.9f, 0.5f, 0.0f, 0.65f }, 0.02, s); } },
        { "Pitch every 150 ms", [] (double s) { return stepped (PitchIndex, { 13.0f, 1.0f, 30.0f, 18.0f, 6.0f, 22.0f }, 0.15, s); } },
        { "Key every 150 ms", [] (double s) { return stepped (KeyIndex, { 7.0f, 2.0f, 11.0f, 0.0f }, 0.15, s); } },
        { "Transient Mode every 150 ms", [] (double s) { return stepped (TransientModeIndex, { 1.0f, 0.0f }, 0.15, s); } },
        { "Detect Mode every 150 ms", [] (double s) { return stepped (DetectModeIndex, { 1.0f, 0.0f }, 0.15, s); } },
        { "Function Mode every 150 ms", [] (double s) { return stepped (FunctionModeIndex, { 1.0f, 2.0f, 0.0f }, 0.15, s); } },
        { "Mono and Stereo every 150 ms", [] (double s) { return stepped (MonoStereoIndex, { 1.0f, 0.0f }, 0.15, s); } },
        { "states every 300 ms", [] (double s) {
             const std::string states[] { stateWith (13, 0), stateWith (3, 7), stateWith (27, 2) };
             std::vector<Event> events { setParameter (0.0, BlendIndex, 1.0f) };
             for (int n = 1; n * 0.3 < s; ++n)
                 events.push_back (restoreState (n * 0.3, states[n % 3]));
             return events;
         } },
    };
    return sequences;
}

struct ChangeCase
{
    size_t sequence;
    int blockSize;
};

std::ostream& operator<< (std::ostream& os, const ChangeCase& c)
{
    return os << changeSequences()[c.sequence].name << ", " << c.blockSize << "-sample blocks";
}

double rms (const std::vector<double>& samples, size_t from, size_t count)
{
    double sum = 0.0;
    for (size_t t = from; t < from + count; ++t)
        sum += samples[t] * samples[t];
    return std::sqrt (sum / static_cast<double> (count));
}

class ChangesKeepTheVoice : public testing::TestWithParam<ChangeCase> {};

// The shifted voice alone ("Blend" 1) of a sung-like phrase that never
// rests: once it has started, no sample is an exact zero, no 10 ms is more
// than 15 dB below the input, and nothing rings above twice the input's peak.
TEST_P (ChangesKeepTheVoice, NoGapNoDropNoBlast)
{
    const auto& c = GetParam();
    const double rate = 44100.0;
    const double seconds = 2.0;
    ChoiceLists lists;
    PitchEngine engine;
    engine.setup (rate, nullptr, lists);
    const auto input = testsignals::scalePhrase (rate, static_cast<int> (seconds * rate));

    const EngineRun run (engine, input, c.blockSize, rate, changeSequences()[c.sequence].events (seconds));

    const auto latency = static_cast<size_t> (voiceLatency (rate));
    const size_t window = static_cast<size_t> (0.01 * rate);
    const double inputLevel = rms (input, 0, input.size());
    const double inputPeak = 0.7;
    for (const auto* output : { &run.left, &run.right })
    {
        EXPECT_EQ (silenceFrom (*output, 0).holes, 0u);
        for (size_t t = latency + 1; t + window <= output->size(); t += window)
            ASSERT_GT (rms (*output, t, window), inputLevel * std::pow (10.0, -15.0 / 20.0)) << "at sample " << t;
        for (const double y : *output)
            ASSERT_LT (std::fabs (y), 2.0 * inputPeak);
    }
}

std::vector<ChangeCase> changeCases()
{
    std::vector<ChangeCase> cases;
    for (size_t sequence = 0; sequence < changeSequences().size(); ++sequence)
        for (const int blockSize : { 1, 64, 512, 4096 })
            cases.push_back ({ sequence, blockSize });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (SequencesAndBlocks, ChangesKeepTheVoice, testing::ValuesIn (changeCases()));

struct SidesCase
{
    const char* name;
    float functionMode;
    float transientMode;
    float formants = 0.0f;
};

class StereoSides : public testing::TestWithParam<SidesCase> {};

// Voice 1 heard no MIDI while idle and holds stale state; once "Stereo" is
// chosen it must answer the same input as voice 0 does, to the bit, from
// the switch on, and without a gap on either side; with the formants kept,
// so must its keeper.
TEST_P (StereoSides, AreIdenticalForIdenticalInputsAfterMonoToStereo)
{
    const auto& c = GetParam();
    const double rate = 44100.0;
    ChoiceLists lists;
    PitchEngine engine;
    engine.setup (rate, nullptr, lists);
    const double change = 1.0;

    const EngineRun run (engine, sawtoothMelody (rate, 2.0), 512, rate,
                         { setParameter (0.0, BlendIndex, 1.0f), setParameter (0.0, TransientModeIndex, c.transientMode),
                           setParameter (0.0, FunctionModeIndex, c.functionMode), setParameter (0.0, FormantsIndex, c.formants),
                           pressKey (0.2, 64),
                           setParameter (change, MonoStereoIndex, 1.0f) });

    EXPECT_EQ (engine.activeVoiceCount, 2);
    EXPECT_EQ (engine.voices[1].currentSettings().rule.keyboardValue, 4.0);
    EXPECT_EQ (run.left, run.right);
    EXPECT_EQ (silenceFrom (run.right, 0).holes, 0u);
}

INSTANTIATE_TEST_SUITE_P (Modes, StereoSides,
                          testing::Values (SidesCase { "Keyboard-Force, fix on", 2.0f, 1.0f },
                                           SidesCase { "Keyboard-Force, fix off", 2.0f, 0.0f },
                                           SidesCase { "Normal, fix on", 0.0f, 1.0f },
                                           SidesCase { "Normal, fix on, formants kept", 0.0f, 1.0f, 1.0f }),
                          [] (const auto& info) {
                              return std::string (info.param.name[0] == 'K' ? "Force" : "Normal") + (info.param.transientMode > 0.0f ? "FixOn" : "FixOff")
                                   + (info.param.formants > 0.0f ? "FormantsKept" : "");
                          });

// Different channels: the right side's shifted voice moves from voice 0's
// to its own without a step, and back.
TEST (StereoSides, DifferentChannelsGlideBetweenMonoAndStereo)
{
    const double rate = 44100.0;
    const int block = 64;
    ChoiceLists lists;
    PitchEngine engine;
    engine.setup (rate, nullptr, lists);
    engine.setParameterValue (BlendIndex, 1.0f);
    const int length = 1378 * block;
    const auto left = testsignals::sine (220.0, rate, length);
    const auto right = testsignals::sine (330.0, rate, length, 0.3);
    std::vector<double> outRight (left.size());
    std::vector<double> scratch (block);
    double largestStep = 0.0;
    for (size_t start = 0; start < left.size(); start += block)
    {
        if (start == 22050 / block * block)
            engine.setParameterValue (MonoStereoIndex, 1.0f);
        if (start == 66150 / block * block)
            engine.setParameterValue (MonoStereoIndex, 0.0f);
        const double* inputs[2] = { left.data() + start, right.data() + start };
        double* outputs[2] = { scratch.data(), outRight.data() + start };
        engine.process (inputs, block, outputs);
    }
    for (size_t t = 1 + static_cast<size_t> (voiceLatency (rate)); t < outRight.size(); ++t)
        largestStep = std::max (largestStep, std::fabs (outRight[t] - outRight[t - 1]));
    // The voices move by at most about 0.02 per sample; switching the right
    // side at once between them would step by up to 0.8.
    EXPECT_LT (largestStep, 0.03);
    EXPECT_EQ (engine.activeVoiceCount, 1);
}
} // namespace
