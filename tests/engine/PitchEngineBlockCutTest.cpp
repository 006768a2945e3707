// The voices do part of a hop's searches ahead, in the calls before it, in
// shares that depend on how the host cuts the input. However it is cut, the
// output must be the same to the bit: changes at the same sample, the same
// result.

#include "EngineRun.h"
#include "TestSignals.h"
#include "VoiceTestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

using namespace enginetest;

namespace
{
constexpr double rate = 44100.0;

// A sung-like line with a rest on the left, noise on the right.
struct StereoInput
{
    std::vector<double> left, right;
};

StereoInput stereoInput (int count)
{
    StereoInput input { testsignals::scalePhrase (rate, count), testsignals::whiteNoise (count, 11) };
    std::fill (input.left.begin() + count / 3, input.left.begin() + count / 2, 0.0);
    return input;
}

// Processes the input in calls that take their lengths from `cuts` in turn,
// splitting a call where an event falls, so that every event lands on the
// same sample whatever the cuts. A voice aligns its buffers to the length of
// its first call (after a reset too), so the first call and the first after
// each event are one sample long.
struct CutRun
{
    std::vector<double> left, right;

    CutRun (PitchEngine& engine, const StereoInput& input, const std::vector<int>& cuts, std::vector<Event> events)
        : left (input.left.size()), right (input.left.size())
    {
        size_t next = 0;
        size_t cut = 0;
        bool aligning = true;
        for (size_t start = 0; start < input.left.size();)
        {
            for (; next < events.size() && static_cast<size_t> (events[next].seconds * rate) <= start; aligning = true)
                events[next++].apply (engine);
            const size_t length = aligning ? 1 : static_cast<size_t> (cuts[cut++ % cuts.size()]);
            aligning = false;
            size_t end = std::min (input.left.size(), start + length);
            if (next < events.size())
                end = std::min (end, static_cast<size_t> (events[next].seconds * rate));
            const double* inputs[2] = { input.left.data() + start, input.right.data() + start };
            double* outputs[2] = { left.data() + start, right.data() + start };
            engine.process (inputs, static_cast<int> (end - start), outputs);
            start = end;
        }
    }
};

Event resetEngine (double seconds)
{
    return { seconds, [] (PitchEngine& e) { e.reset(); } };
}

struct Setting
{
    std::string name;
    std::vector<std::pair<int, float>> start;
    std::vector<Event> events;
};

const std::vector<Setting>& settings()
{
    static const std::vector<Setting> all {
        { "+4 stereo", { { PitchIndex, 10.0f }, { MonoStereoIndex, 1.0f } }, {} },
        { "3rd harmony in G, fix off", { { PitchIndex, 1.0f }, { KeyIndex, 7.0f }, { TransientModeIndex, 0.0f } }, {} },
        { "-12 with changes",
          { { PitchIndex, 30.0f } },
          { setParameter (0.7, PitchIndex, 3.0f), setParameter (1.1, MonoStereoIndex, 1.0f),
            setParameter (1.5, TransientModeIndex, 0.0f), setParameter (1.6, TransientModeIndex, 1.0f),
            setParameter (1.9, DetuneIndex, -0.4f), setParameter (2.2, MonoStereoIndex, 0.0f), resetEngine (2.5) } },
        { "Keyboard-Force with keys",
          { { FunctionModeIndex, 2.0f } },
          { pressKey (0.3, 64), pressKey (1.2, 67), moveWheel (1.8, 12000) } },
        { "+7 formants kept", { { PitchIndex, 13.0f }, { FormantsIndex, 1.0f } }, {} },
        { "-5 stereo formants kept", { { PitchIndex, 23.0f }, { MonoStereoIndex, 1.0f }, { FormantsIndex, 1.0f } }, {} },
        { "formants kept with changes",
          { { PitchIndex, 30.0f }, { FormantsIndex, 1.0f } },
          { setParameter (0.6, PitchIndex, 1.0f), setParameter (1.0, DetuneIndex, 0.3f),
            setParameter (1.4, FormantsIndex, 0.0f), setParameter (1.8, FormantsIndex, 1.0f), resetEngine (2.4) } },
    };
    return all;
}

struct CutCase
{
    int setting;
    std::vector<int> cuts;
};

std::ostream& operator<< (std::ostream& os, const CutCase& c)
{
    os << settings()[static_cast<size_t> (c.setting)].name << ", calls of";
    for (const int cut : c.cuts)
        os << ' ' << cut;
    return os;
}

class BlockCut : public testing::TestWithParam<CutCase> {};

CutRun render (const Setting& setting, const std::vector<int>& cuts)
{
    ChoiceLists lists;
    PitchEngine engine;
    engine.setup (rate, nullptr, lists);
    for (const auto& [index, value] : setting.start)
        engine.setParameterValue (index, value);
    return CutRun (engine, stereoInput (static_cast<int> (3.0 * rate)), cuts, setting.events);
}

TEST_P (BlockCut, GivesTheSameOutputAsSingleSamples)
{
    const auto& c = GetParam();
    const auto& setting = settings()[static_cast<size_t> (c.setting)];
    const CutRun reference = render (setting, { 1 });
    const CutRun cut = render (setting, c.cuts);

    // Compared whole, so that a difference anywhere fails the case; the
    // first one is named.
    const auto firstDifference = [] (const std::vector<double>& a, const std::vector<double>& b) {
        return std::mismatch (a.begin(), a.end(), b.begin()).first - a.begin();
    };
    EXPECT_TRUE (cut.left == reference.left) << "left first differs at " << firstDifference (cut.left, reference.left);
    EXPECT_TRUE (cut.right == reference.right) << "right first differs at " << firstDifference (cut.right, reference.right);
}

std::vector<CutCase> cutCases()
{
    std::vector<CutCase> cases;
    for (int setting = 0; setting < static_cast<int> (settings().size()); ++setting)
        for (const auto& cuts : std::vector<std::vector<int>> { { 32 }, { 64 }, { 256 }, { 1, 63, 200, 7, 512, 96 } })
            cases.push_back ({ setting, cuts });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (SettingsAndCuts, BlockCut, testing::ValuesIn (cutCases()));
} // namespace
