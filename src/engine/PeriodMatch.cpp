#include "PeriodMatch.h"

#include <algorithm>
#include <cmath>

namespace
{
// The coarse scan's sums take about this many samples, and it takes about
// this many steps over the range, each at most this share of the lag: a
// correlation peak of a voice is tens of samples wide at 44.1 kHz, a step a
// few.
constexpr int coarseTerms = 128;
constexpr int fineTerms = 256;
constexpr int coarseSteps = 48;
constexpr double stepShare = 1.0 / 32.0;
// A fraction of the lag counts as the period where the lag matches this
// well and the fraction within `fractionSlack` as well.
constexpr double strongMatch = 0.75;
constexpr double fractionSlack = 0.05;

struct Best
{
    int lag;
    double value;
};

Best bestIn (const double* x, int window, int from, int to, int step, int stride)
{
    Best best { from, -2.0 };
    for (int lag = from; lag <= to; lag += step)
    {
        const double value = periodCorrelation (x, window, lag, stride);
        if (value > best.value)
            best = { lag, value };
    }
    return best;
}
} // namespace

// Four running sums of each kind, over every fourth term in turn, so that
// the compiler can keep them in one vector register each.
double periodCorrelation (const double* x, int window, int lag, int stride)
{
    constexpr int lanes = 4;
    double cross[lanes] {}, a[lanes] {}, b[lanes] {};
    const double* y = x + lag;
    int i = 0;
    for (; i + (lanes - 1) * stride < window; i += lanes * stride)
        for (int k = 0; k < lanes; ++k)
        {
            const double u = x[i + k * stride], v = y[i + k * stride];
            cross[k] += u * v;
            a[k] += u * u;
            b[k] += v * v;
        }
    for (; i < window; i += stride)
    {
        cross[0] += x[i] * y[i];
        a[0] += x[i] * x[i];
        b[0] += y[i] * y[i];
    }
    const double c = (cross[0] + cross[1]) + (cross[2] + cross[3]);
    const double p = (a[0] + a[1]) + (a[2] + a[3]);
    const double q = (b[0] + b[1]) + (b[2] + b[3]);
    return p * q > 0.0 ? c / std::sqrt (p * q) : 0.0;
}

PeriodMatch matchPeriod (const double* x, int window, int lowest, int highest, int shortest, bool fractions)
{
    const int coarseStride = std::max (1, window / coarseTerms);
    const int fineStride = std::max (1, window / fineTerms);
    const int step = std::max (1, std::min (static_cast<int> (lowest * stepShare), (highest - lowest) / coarseSteps));
    const Best coarse = bestIn (x, window, lowest, highest, step, coarseStride);
    if (coarse.lag == lowest || coarse.lag + step > highest)
        return { static_cast<double> (coarse.lag), 0.0 };

    int around = coarse.lag;
    if (fractions && coarse.value >= strongMatch)
        for (int parts = 8; parts >= 2; --parts)
        {
            const int part = static_cast<int> (std::lround (static_cast<double> (coarse.lag) / parts));
            if (part < shortest)
                continue;
            const int reach = std::max (1, part * 3 / 100);
            const Best fraction = bestIn (x, window, part - reach, part + reach, 1, coarseStride);
            if (fraction.value >= coarse.value - fractionSlack)
            {
                around = fraction.lag;
                break;
            }
        }

    const Best fine = bestIn (x, window, std::max (shortest, around - step), std::min (highest, around + step), 1, fineStride);
    const double before = periodCorrelation (x, window, fine.lag - 1, fineStride);
    const double after = periodCorrelation (x, window, fine.lag + 1, fineStride);
    const double curvature = before - 2.0 * fine.value + after;
    const double offset = curvature < 0.0 ? std::clamp (0.5 * (before - after) / curvature, -0.5, 0.5) : 0.0;
    return { fine.lag + offset, fine.value };
}
