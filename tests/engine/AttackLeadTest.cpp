// A stem lined up by dropping the voice's latency less its attack lead puts
// the attacks of sung notes in time with the input's: the median within
// -2..+6 ms and none more than 3 ms early. With the formants kept, with no
// lead at all: the grains come a latency after the input, but after a rest
// they start where the shifted voice does, up to its lead early (10 ms
// measured), and drift back to the latency over the next 100 ms.

#include "EngineRun.h"
#include "engine/AttackLead.h"
#include "engine/VoiceLatency.h"

#include "TestSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

using namespace enginetest;

namespace
{
// Where the 1 ms RMS of samples[from, to) first reaches 30 % of its highest value.
double attackTime (const std::vector<double>& samples, size_t from, size_t to, double sampleRate)
{
    const auto window = static_cast<size_t> (sampleRate * 0.001);
    std::vector<double> level;
    for (size_t t = from; t + window < to; ++t)
    {
        double sum = 0.0;
        for (size_t k = 0; k < window; ++k)
            sum += samples[t + k] * samples[t + k];
        level.push_back (std::sqrt (sum / static_cast<double> (window)));
    }
    const double threshold = 0.3 * *std::max_element (level.begin(), level.end());
    const auto first = std::find_if (level.begin(), level.end(), [=] (double l) { return l >= threshold; });
    return static_cast<double> (from) + static_cast<double> (first - level.begin()) + static_cast<double> (window) / 2.0;
}

struct AttackCase
{
    const char* name;
    float pitch;
    bool transientFix;
    double sampleRate;
    bool formantsKept = false;
};

std::ostream& operator<< (std::ostream& os, const AttackCase& c)
{
    return os << c.name << (c.transientFix ? ", fix on, " : ", fix off, ") << c.sampleRate << " Hz" << (c.formantsKept ? ", formants kept" : "");
}

class AttackLead : public testing::TestWithParam<AttackCase> {};

TEST_P (AttackLead, PutsSungAttacksInTime)
{
    const auto& c = GetParam();
    std::vector<size_t> starts;
    auto input = testsignals::sungNotes (c.sampleRate, starts);
    ChoiceLists lists;
    PitchEngine engine;
    engine.setup (c.sampleRate, nullptr, lists);
    const EngineRun run (engine, input, 512, c.sampleRate,
                         { setParameter (0.0, BlendIndex, 1.0f), setParameter (0.0, PitchIndex, c.pitch),
                           setParameter (0.0, TransientModeIndex, c.transientFix ? 1.0f : 0.0f),
                           setParameter (0.0, FormantsIndex, c.formantsKept ? 1.0f : 0.0f) });

    const bool down = pitchchoice::semitonesFor (static_cast<int> (c.pitch)) < 0;
    const auto delay = static_cast<size_t> (voiceLatency (c.sampleRate) - attackLead (c.sampleRate, c.transientFix, down, c.formantsKept));
    const std::vector<double> aligned (run.left.begin() + static_cast<long> (delay), run.left.end());

    std::vector<double> offsetsMs;
    const auto noteSpan = static_cast<size_t> (c.sampleRate * 0.3);
    const auto lookBack = static_cast<size_t> (c.sampleRate * 0.025);
    for (const size_t start : starts)
    {
        if (start + noteSpan > aligned.size())
            break;
        const double dry = attackTime (input, start - std::min (start, lookBack), start + noteSpan, c.sampleRate);
        const double wet = attackTime (aligned, start - std::min (start, lookBack), start + noteSpan, c.sampleRate);
        offsetsMs.push_back ((wet - dry) / c.sampleRate * 1000.0);
    }
    ASSERT_GE (offsetsMs.size(), 10u);
    std::sort (offsetsMs.begin(), offsetsMs.end());
    const double median = offsetsMs[offsetsMs.size() / 2];
    SCOPED_TRACE (testing::PrintToString (offsetsMs));
    EXPECT_GE (offsetsMs.front(), c.formantsKept ? -11.0 : -3.0);
    EXPECT_GE (median, -2.0);
    EXPECT_LE (median, 6.0);
}

INSTANTIATE_TEST_SUITE_P (Settings, AttackLead,
                          testing::Values (AttackCase { "+4", 10.0f, true, 44100.0 }, AttackCase { "+4", 10.0f, false, 44100.0 },
                                           AttackCase { "3rd Harmony", 1.0f, true, 48000.0 }, AttackCase { "3rd Harmony", 1.0f, false, 48000.0 },
                                           AttackCase { "+12", 18.0f, true, 48000.0 }, AttackCase { "+12", 18.0f, false, 48000.0 },
                                           AttackCase { "0", 6.0f, true, 44100.0 }, AttackCase { "-7", 25.0f, true, 48000.0 },
                                           AttackCase { "-5", 23.0f, true, 44100.0 }, AttackCase { "-5", 23.0f, false, 48000.0 },
                                           AttackCase { "-12", 30.0f, true, 44100.0 }, AttackCase { "-12", 30.0f, false, 44100.0 },
                                           AttackCase { "+7", 13.0f, true, 44100.0, true }, AttackCase { "-12", 30.0f, true, 48000.0, true },
                                           AttackCase { "3rd Harmony", 1.0f, false, 44100.0, true }));
} // namespace
