#include "TestSignals.h"
#include "SyntheticVowel.h"
#include "VoiceTestSignals.h"
#include "engine/PeriodLattice.h"

#include <gtest/gtest.h>

#include <vector>

using namespace voicetest;

namespace
{
// The points a lattice gives to grains reading sung notes and rests a
// little ahead (`lead`), its searches spread over the samples before
// (`spread`) or all done when a point is wanted.
std::vector<PeriodLattice::Point> pointsOf (bool spread, double lead)
{
    constexpr double rate = 44100.0;
    std::vector<size_t> starts;
    const auto input = testsignals::sungNotes (rate, starts);
    PitchVoice voice;
    prepareWith (voice, rate, fixedSettings (7));
    const int wantedAfter = 900;
    PeriodLattice lattice;
    lattice.prepare (rate, wantedAfter, 220);
    ChannelHistory history;
    history.prepare (6000);
    std::vector<double> output (input.size());
    std::vector<PeriodLattice::Point> points;
    double next = 0.0;
    constexpr int blockSize = 64;
    for (size_t start = 0; start + blockSize <= input.size(); start += blockSize)
    {
        voice.process (input.data() + start, output.data() + start, blockSize);
        for (int k = 0; k < blockSize; ++k)
        {
            const auto time = static_cast<int64_t> (start) + k;
            history.append (input.data() + time, 1);
            const PeriodLattice::Heard heard { history, time, &voice.sources(), 0, lead };
            if (spread)
                lattice.advance (heard);
            while (next <= static_cast<double> (time - wantedAfter) + lead)
            {
                points.push_back (lattice.next (heard));
                next = points.back().position + points.back().period;
            }
        }
    }
    return points;
}
} // namespace

// Spread over the samples before or done all at once where a point is
// wanted, the searches find the same points: each reads what had been heard
// by its due sample, never what came after.
TEST (PeriodLattice, SpreadSearchesFindTheSamePoints)
{
    for (const double lead : { 0.0, 300.0 })
    {
        SCOPED_TRACE (lead);
        const auto spread = pointsOf (true, lead);
        const auto atOnce = pointsOf (false, lead);
        ASSERT_EQ (spread.size(), atOnce.size());
        int voiced = 0;
        for (size_t i = 0; i < spread.size(); ++i)
        {
            EXPECT_EQ (spread[i].position, atOnce[i].position) << "point " << i;
            EXPECT_EQ (spread[i].period, atOnce[i].period) << "point " << i;
            EXPECT_EQ (spread[i].voiced, atOnce[i].voiced) << "point " << i;
            voiced += spread[i].voiced ? 1 : 0;
        }
        // The notes are sung: most points are periods of a voice.
        EXPECT_GT (voiced, static_cast<int> (spread.size()) / 2);
    }
}

// A sung vowel whose detector hears, for a while, two of its periods as one
// (as it does on speech whose pulses alternate a little): the lattice keeps
// to the voice's period, where it used to follow the detector an octave
// down and lay the grains an octave low. Where the voice itself leaps an
// octave down, the lattice follows it.
TEST (PeriodLattice, TwoPeriodsHeardAsOneAreTwo)
{
    constexpr double rate = 44100.0;
    constexpr int hopLength = 256;
    const int wantedAfter = 900;
    struct Case
    {
        const char* name;
        double laterHz;
    };
    for (const Case c : { Case { "detector an octave down", 150.0 }, Case { "voice an octave down", 75.0 } })
    {
        SCOPED_TRACE (c.name);
        const int half = static_cast<int> (0.5 * rate);
        auto input = syntheticvowel::vowel (150.0, rate, half);
        const auto later = syntheticvowel::vowel (c.laterHz, rate, half);
        input.insert (input.end(), later.begin(), later.end());
        SourceMap map;
        map.prepare (64);
        PeriodLattice lattice;
        lattice.prepare (rate, wantedAfter, 220);
        ChannelHistory history;
        history.prepare (6000);
        std::vector<PeriodLattice::Point> points;
        double next = 0.0;
        for (int64_t time = 0; time < static_cast<int64_t> (input.size()); ++time)
        {
            if (time % hopLength == 0)
            {
                SourceMap::Hop hop;
                hop.dueAt = time;
                hop.voiced = true;
                hop.detectedHz = time < half + 0.1 * rate ? 150.0 : 75.0;
                map.add (hop);
            }
            history.append (input.data() + time, 1);
            const PeriodLattice::Heard heard { history, time, &map, 0, 0.0 };
            while (next <= static_cast<double> (time - wantedAfter))
            {
                points.push_back (lattice.next (heard));
                next = points.back().position + points.back().period;
            }
        }
        const double wanted = rate / c.laterHz;
        int checked = 0;
        for (const auto& point : points)
            if (point.position > half + 0.05 * rate)
            {
                ASSERT_TRUE (point.voiced) << point.position;
                EXPECT_NEAR (point.period, wanted, 0.03 * wanted) << point.position;
                ++checked;
            }
        EXPECT_GT (checked, 20);
    }
}
