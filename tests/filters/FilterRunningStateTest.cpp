/*
 * Checks two promises about both filters' running state through shared helpers. After long silence
 * the output settles to a tiny value whose sign alternates every sample, with no subnormal section
 * memory. Configuring a filter again leaves its running state as it was. The helpers take the
 * filter by value, so each check works on its own copy.
 */
#include "FilterTestSupport.h"

#include "filters/BandLimitLowPass.h"
#include "filters/TransientHighPass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// What both filters promise about their running state: silence decays to a
// tiny alternating offset instead of denormals, and a new design leaves the
// state as it was.
namespace
{
constexpr double sampleRate = 48000.0;

TransientHighPass transientHighPass()
{
    TransientHighPass filter;
    filter.configure (sampleRate);
    return filter;
}

BandLimitLowPass bandLimitAt (double fc)
{
    BandLimitLowPass filter;
    filter.configure (sampleRate, fc * sampleRate);
    return filter;
}

// Passes when the last output lies strictly between smallest and largest in magnitude, has the
// opposite sign to the one before it, and no memory is subnormal.
template <typename Filter>
void expectTinyAlternatingSilence (Filter filter, int count, double smallest, double largest)
{
    std::vector<double> samples (static_cast<size_t> (count), 0.0);
    filter.filterInPlace (count, samples.data());

    const double last = samples.back();
    EXPECT_GT (std::abs (last), smallest);
    EXPECT_LT (std::abs (last), largest);
    EXPECT_LT (last * samples[samples.size() - 2], 0.0);
    EXPECT_FALSE (hasSubnormalMemory (filter.state));
}

template <typename Filter, typename Reconfigure>
void expectReconfiguringKeepsTheState (Filter filter, Reconfigure reconfigure)
{
    // Filtering 300 samples first makes the state non-zero, so an unchanged state after
    // reconfiguring shows something.
    std::vector<double> samples = testSignal (300);
    filter.filterInPlace (static_cast<int32_t> (samples.size()), samples.data());
    const auto before = filter.state;

    reconfigure (filter);

    expectSameState (filter.state, before);
}
} // namespace

TEST (FilterRunningState, SilenceGivesATinyAlternatingOutputAndNoDenormals)
{
    {
        SCOPED_TRACE ("transient high-pass");
        // The high-pass bounds bracket the 1e-8 offset magnitude within 1e-11; the low-pass output
        // must settle far lower, between 1e-13 and 1e-11.
        expectTinyAlternatingSilence (transientHighPass(), 100000, 1e-8 - 1e-11, 1e-8 + 1e-11);
    }
    {
        SCOPED_TRACE ("band-limit low-pass");
        expectTinyAlternatingSilence (bandLimitAt (0.25), 200000, 1e-13, 1e-11);
    }
}

TEST (FilterRunningState, ReconfiguringKeepsTheState)
{
    {
        SCOPED_TRACE ("transient high-pass, same rate");
        // The high-pass is configured again at the same rate; the low-pass below gets a genuinely
        // new design, moving from 0.49 to 0.2 of the rate.
        expectReconfiguringKeepsTheState (transientHighPass(), [] (TransientHighPass& f) { f.configure (sampleRate); });
    }
    {
        SCOPED_TRACE ("band-limit low-pass, new cutoff");
        expectReconfiguringKeepsTheState (bandLimitAt (0.49), [] (BandLimitLowPass& f) { f.configure (sampleRate, 0.2 * sampleRate); });
    }
}
