// Once a voice has answered an alignment with its latency's silence, its
// output never runs short again: no run of zero-filled samples while the
// input sounds, whatever the host's block size and however the ratio moves.

#include "EngineRun.h"
#include "VoiceTestSignals.h"
#include "engine/VoiceLatency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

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

// A retune mid-stream realigns: one run of silence no longer than the
// latency, then continuous output again.
TEST (Continuity, ARetuneLeavesOneSilenceOfAtMostTheLatency)
{
    const double rate = 44100.0;
    for (const int blockSize : { 64, 512, 4096 })
    {
        SCOPED_TRACE (blockSize);
        ChoiceLists lists;
        PitchEngine engine;
        engine.setup (rate, nullptr, lists);
        const double change = 1.0;

        const EngineRun run (engine, sawtoothMelody (rate, 2.5), blockSize, rate,
                             { setParameter (0.0, BlendIndex, 1.0f), setParameter (0.0, PitchIndex, 13.0f),
                               setParameter (change, PitchIndex, 23.0f) });

        const size_t changeBlock = static_cast<size_t> (change * rate) / static_cast<size_t> (blockSize) * static_cast<size_t> (blockSize);
        EXPECT_EQ (silenceFrom (run.left, 0).holes, silenceFrom (run.left, changeBlock).leading);
        const Silence after = silenceFrom (run.left, changeBlock);
        EXPECT_GT (after.leading, 0u);
        EXPECT_LE (after.leading, static_cast<size_t> (voiceLatency (rate)));
        EXPECT_EQ (after.holes, 0u);
    }
}

// Voice 1 heard no MIDI while idle; once "Stereo" is chosen it must shift by
// the key that is held, so both channels of the same input sound alike.
TEST (Continuity, StereoWithAKeyHeldHarmonisesBothChannelsAlike)
{
    const double rate = 44100.0;
    ChoiceLists lists;
    PitchEngine engine;
    engine.setup (rate, nullptr, lists);
    const double change = 1.0;

    const EngineRun run (engine, sawtoothMelody (rate, 2.0), 512, rate,
                         { setParameter (0.0, BlendIndex, 1.0f), setParameter (0.0, TransientModeIndex, 0.0f),
                           setParameter (0.0, FunctionModeIndex, 2.0f), pressKey (0.2, 64),
                           setParameter (change, MonoStereoIndex, 1.0f) });

    EXPECT_EQ (engine.voices[1].keyboardValue, 4.0);
    const size_t from = static_cast<size_t> (change * rate);
    const std::vector<double> left (run.left.begin() + static_cast<long> (from), run.left.end());
    const std::vector<double> right (run.right.begin() + static_cast<long> (from), run.right.end());
    EXPECT_EQ (left, right);
    EXPECT_EQ (silenceFrom (run.left, from + static_cast<size_t> (voiceLatency (rate))).holes, 0u);
}
} // namespace
