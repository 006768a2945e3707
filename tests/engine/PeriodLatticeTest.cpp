#include "TestSignals.h"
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
