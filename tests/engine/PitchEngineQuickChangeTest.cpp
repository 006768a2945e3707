// Changes that follow each other within a few tens of milliseconds must not
// make the band-limit filter ring up: the output peak stays within twice the
// input's (a full-scale 196 Hz sine, "Blend" 1).

#include "EngineRun.h"
#include "VoiceTestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>

using namespace enginetest;

namespace
{
constexpr double rate = 44100.0;
constexpr int blockSize = 512;
constexpr double held = 2.0 * blockSize / rate; // about 23 ms

// A state blob holding "Blend" 1 and the given "Pitch" choice, restored as
// the processor restores one.
Event restoreState (double seconds, int pitch)
{
    return { seconds, [=] (PitchEngine& e) {
        char text[64];
        std::snprintf (text, sizeof (text), "1.000,0.500,%.3f,0.000,1.000,0.000,0.000,0.000", pitch / 30.0);
        e.readState (text, static_cast<int> (std::strlen (text)));
        e.setParameterValue (FullReinitId, 1.0f);
    } };
}

// One event of the given kind per value, `held` apart, after a second.
std::vector<Event> sequence (const std::function<Event (double, int)>& make, const std::vector<int>& values)
{
    std::vector<Event> events { setParameter (0.0, BlendIndex, 1.0f) };
    for (size_t i = 0; i < values.size(); ++i)
        events.push_back (make (1.0 + static_cast<double> (i) * held, values[i]));
    return events;
}

Event pitch (double s, int v) { return setParameter (s, PitchIndex, static_cast<float> (v)); }
Event key (double s, int v) { return setParameter (s, KeyIndex, static_cast<float> (v)); }
Event function (double s, int v) { return setParameter (s, FunctionModeIndex, static_cast<float> (v)); }

std::vector<int> randomPitches (int count)
{
    std::mt19937 generator (5);
    std::uniform_int_distribution<int> choice (0, 30);
    std::vector<int> values (static_cast<size_t> (count));
    for (auto& v : values)
        v = choice (generator);
    return values;
}

struct QuickCase
{
    const char* name;
    std::vector<Event> events;
};

class QuickChanges : public testing::TestWithParam<size_t> {};

std::vector<QuickCase> quickCases()
{
    return {
        { "Pitch +9, 0, -11", sequence (pitch, { 15, 6, 29 }) },
        { "Pitch -9, 0, +12", sequence (pitch, { 27, 6, 18 }) },
        { "Key in 3rd Harmony", sequence (key, { 5, 11, 2, 8, 0 }) },
        { "Function Mode", sequence (function, { 2, 1, 0, 2, 0 }) },
        { "restored states +9, 0, -11", sequence (restoreState, { 15, 6, 29 }) },
        { "random Pitch", sequence (pitch, randomPitches (200)) },
    };
}

TEST_P (QuickChanges, KeepTheOutputWithinTwiceTheInput)
{
    const QuickCase c = quickCases()[GetParam()];
    SCOPED_TRACE (c.name);
    ChoiceLists lists;
    PitchEngine engine;
    engine.setup (rate, nullptr, lists);
    const double seconds = 1.5 + static_cast<double> (c.events.size()) * held;
    const auto input = voicetest::sine (196.0, rate, static_cast<int> (seconds * rate), 1.0);

    const EngineRun run (engine, input, blockSize, rate, c.events);

    double peak = 0.0;
    for (const double y : run.left)
        peak = std::max (peak, std::fabs (y));
    EXPECT_LT (peak, 2.0);
}

INSTANTIATE_TEST_SUITE_P (Sequences, QuickChanges, testing::Range (size_t { 0 }, quickCases().size()));
} // namespace
