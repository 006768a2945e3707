/*
 * Tests the free filterInPlace function and the filters' member wrapper around it. It covers the
 * fresh state, the tiny alternating offset that enters only the first section, the handling of
 * non-positive counts, and bit-identical output and state whether a buffer goes through in one
 * call or in two. State carries over between calls, so the order of calls within each test
 * matters.
 */
#include "FilterTestSupport.h"

#include "filters/BandLimitLowPass.h"
#include "filters/FilterInPlace.h"
#include "filters/TransientHighPass.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace
{
// y = x, so the output shows exactly what the first section adds.
constexpr FilterSection passThrough { 1.0, 0.0, 0.0, 0.0, 0.0, 1.0 };

BandLimitLowPass lowPassAtAQuarter()
{
    BandLimitLowPass filter;
    filter.configure (44100.0, 11025.0);
    return filter;
}
}

TEST (FilterInPlace, FreshStateHasPositiveAlternatorAndZeroMemories)
{
    const BandLimitLowPass lowPass;
    const TransientHighPass highPass;
    // A fresh alternator is +1e-8 and every section memory is zero, for both the four-section
    // low-pass and the one-section high-pass.
    expectSameState (lowPass.state, ChainState<4> { 1e-8, {} });
    expectSameState (highPass.state, ChainState<1> { 1e-8, {} });
}

TEST (FilterInPlace, OffsetAlternatesFromMinusAcrossCallsAndEntersTheFirstSectionOnly)
{
    // With zero input the output is the offset alone. It starts at -1e-8 although the fresh
    // alternator is +1e-8, so the sign flips before use, and it keeps alternating across the 3 + 2
    // split. Both sections pass through unchanged, so an offset added in each section would give
    // 2e-8 rather than ±1e-8.
    SectionChain<2> chain { 2, { passThrough, passThrough } };
    ChainState<2> state;
    std::vector<double> samples (5, 0.0);
    filterInPlace (chain, state, 3, samples.data());
    filterInPlace (chain, state, 2, samples.data() + 3);
    EXPECT_EQ (samples, (std::vector<double> { -1e-8, 1e-8, -1e-8, 1e-8, -1e-8 }));
}

TEST (FilterInPlace, EmptyChainStillRunsItsFirstSection)
{
    // sectionCount is 0, yet the one stored section with b0 = 2 still runs on 1.0 plus the -1e-8
    // offset, giving 2 * (1 - 1e-8), and w1 keeps the sum 1 - 1e-8.
    SectionChain<1> chain { 0, { { 1.0, 0.0, 0.0, 0.0, 0.0, 2.0 } } };
    ChainState<1> state;
    double sample = 1.0;
    filterInPlace (chain, state, 1, &sample);
    EXPECT_EQ (sample, 2.0 * (1.0 - 1e-8));
    EXPECT_EQ (state.memories[0].w1, 1.0 - 1e-8);
}

namespace
{
class NonPositiveCount : public ::testing::TestWithParam<int32_t>
{
};
}

TEST_P (NonPositiveCount, LeavesSamplesAndStateUntouched)
{
    BandLimitLowPass filter = lowPassAtAQuarter();
    // Warming up first leaves non-zero memories and a moved alternator, so an unchanged state
    // after the call actually shows that nothing ran.
    std::vector<double> warmUp = testSignal (50);
    filter.filterInPlace (static_cast<int32_t> (warmUp.size()), warmUp.data());
    const ChainState<4> before = filter.state;
    std::vector<double> samples = testSignal (8);
    const std::vector<double> original = samples;

    filter.filterInPlace (GetParam(), samples.data());

    EXPECT_EQ (samples, original);
    expectSameState (filter.state, before);
}

INSTANTIATE_TEST_SUITE_P (Counts, NonPositiveCount, ::testing::Values (0, -1, -1000));

namespace
{
struct Split
{
    int32_t first;
    int32_t second;
};

// Lets gtest print a failing parameter as "first + second".
std::ostream& operator<< (std::ostream& out, const Split& s) { return out << s.first << " + " << s.second; }

class SplitCalls : public ::testing::TestWithParam<Split>
{
protected:
    // Runs one filter over the whole signal and a copy over it in two calls.
    template <typename Filter>
    void expectSplitMatchesWhole (Filter filter)
    {
        const Split split = GetParam();
        std::vector<double> whole = testSignal (split.first + split.second);
        std::vector<double> pieces = whole;
        // The copy starts from the same design and the same state, so any difference must come
        // from splitting the buffer.
        Filter copy = filter;

        filter.filterInPlace (split.first + split.second, whole.data());
        copy.filterInPlace (split.first, pieces.data());
        copy.filterInPlace (split.second, pieces.data() + split.first);

        // Exact equality: splitting may not change a single bit of output or state.
        EXPECT_EQ (pieces, whole);
        expectSameState (copy.state, filter.state);
    }
};
}

TEST_P (SplitCalls, LowPassMatchesOneCall)
{
    expectSplitMatchesWhole (lowPassAtAQuarter());
}

TEST_P (SplitCalls, HighPassMatchesOneCall)
{
    TransientHighPass filter;
    filter.configure (44100.0);
    expectSplitMatchesWhole (filter);
}

// The splits cover one-sample pieces at either end, an even halving, an empty first call and the
// smallest split.
INSTANTIATE_TEST_SUITE_P (Splits, SplitCalls,
                          ::testing::Values (Split { 1, 1 }, Split { 1, 263 }, Split { 132, 132 }, Split { 263, 1 },
                                             Split { 0, 50 }));
