#include "engine/PeriodMatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// Three harmonics of a period given in samples, between samples.
std::vector<double> tone (double period, int count)
{
    std::vector<double> x (static_cast<size_t> (count));
    for (int n = 0; n < count; ++n)
    {
        const double p = 2.0 * 3.14159265358979323846 * n / period;
        x[static_cast<size_t> (n)] = 0.5 * std::sin (p) + 0.3 * std::sin (2.0 * p + 0.4) + 0.2 * std::sin (3.0 * p + 1.1);
    }
    return x;
}

struct MatchCase
{
    const char* name;
    double period;
    // The search range as shares of the period.
    double from;
    double to;
};
} // namespace

// Between samples, from short periods to the longest a voice has, and where
// the range holds only a multiple of the period (a detector that heard two
// or three periods as one).
TEST (PeriodMatch, FindsThePeriodBetweenSamples)
{
    for (const MatchCase c : { MatchCase { "high voice", 84.37, 0.92, 1.08 }, MatchCase { "low voice", 441.6, 0.92, 1.08 },
                               MatchCase { "lowest", 790.2, 0.95, 1.05 }, MatchCase { "range holds twice the period", 168.3, 1.6, 2.4 },
                               MatchCase { "range holds three periods", 120.7, 2.7, 3.3 } })
    {
        SCOPED_TRACE (c.name);
        const auto window = static_cast<int> (std::lround (c.period));
        const auto lowest = static_cast<int> (c.period * c.from), highest = static_cast<int> (std::ceil (c.period * c.to));
        const auto x = tone (c.period, window + highest + 2);
        const PeriodMatch match = matchPeriod (x.data(), window, lowest, highest, 22, true);
        EXPECT_NEAR (match.period, c.period, 0.05);
        EXPECT_GT (match.correlation, 0.99);
    }
}

// A smooth waveform matches itself best at the shortest lag of any range
// below its period: that is no peak, and no period.
TEST (PeriodMatch, ASmoothWaveformAtTheShortEndIsNoPeriod)
{
    const auto x = tone (400.0, 1200);
    const PeriodMatch match = matchPeriod (x.data(), 400, 22, 60, 22, true);
    EXPECT_EQ (match.correlation, 0.0);
}

// A search cut into pieces of any size ends where the whole search does, to
// the bit, as the kept voice's searches must however they are spread.
TEST (PeriodMatch, ASearchInPiecesEndsWhereTheWholeOneDoes)
{
    for (const MatchCase c : { MatchCase { "narrow", 131.3, 0.92, 1.08 }, MatchCase { "wide, with fractions", 121.6, 0.6, 2.4 },
                               MatchCase { "range holds three periods", 120.7, 2.7, 3.3 } })
    {
        SCOPED_TRACE (c.name);
        const auto window = static_cast<int> (std::lround (c.period));
        const auto lowest = static_cast<int> (c.period * c.from), highest = static_cast<int> (std::ceil (c.period * c.to));
        const auto x = tone (c.period, window + highest + 2);
        const PeriodMatch whole = matchPeriod (x.data(), window, lowest, highest, 22, true);
        for (const int64_t piece : { 1, 97, 1000 })
        {
            PeriodSearch search;
            search.begin (window, lowest, highest, 22, true);
            int calls = 0;
            while (! search.finished())
            {
                EXPECT_GT (search.advance (x.data(), piece), 0);
                ++calls;
            }
            EXPECT_EQ (search.result().period, whole.period);
            EXPECT_EQ (search.result().correlation, whole.correlation);
            if (piece == 1)
            {
                EXPECT_GT (calls, 10);
            }
        }
    }
}
