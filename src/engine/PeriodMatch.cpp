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

// Four running sums of each kind, over every fourth term in turn, so that
// the compiler can keep them in one vector register each. The window's own
// power is the same at every lag: a search sums it once per stride.
double windowPower (const double* x, int window, int stride)
{
    constexpr int lanes = 4;
    double a[lanes] {};
    int i = 0;
    for (; i + (lanes - 1) * stride < window; i += lanes * stride)
        for (int k = 0; k < lanes; ++k)
            a[k] += x[i + k * stride] * x[i + k * stride];
    for (; i < window; i += stride)
        a[0] += x[i] * x[i];
    return (a[0] + a[1]) + (a[2] + a[3]);
}

double periodCorrelation (const double* x, int window, int lag, int stride, double power)
{
    constexpr int lanes = 4;
    double cross[lanes] {}, b[lanes] {};
    const double* y = x + lag;
    int i = 0;
    for (; i + (lanes - 1) * stride < window; i += lanes * stride)
        for (int k = 0; k < lanes; ++k)
        {
            const double u = x[i + k * stride], v = y[i + k * stride];
            cross[k] += u * v;
            b[k] += v * v;
        }
    for (; i < window; i += stride)
    {
        cross[0] += x[i] * y[i];
        b[0] += y[i] * y[i];
    }
    const double c = (cross[0] + cross[1]) + (cross[2] + cross[3]);
    const double q = (b[0] + b[1]) + (b[2] + b[3]);
    return power * q > 0.0 ? c / std::sqrt (power * q) : 0.0;
}
} // namespace

double periodCorrelation (const double* x, int window, int lag, int stride)
{
    return periodCorrelation (x, window, lag, stride, windowPower (x, window, stride));
}

void PeriodSearch::begin (int newWindow, int newLowest, int newHighest, int newShortest, bool newFractions)
{
    window = newWindow;
    lowest = newLowest;
    highest = newHighest;
    shortest = newShortest;
    fractions = newFractions;
    coarseStride = std::max (1, window / coarseTerms);
    fineStride = std::max (1, window / fineTerms);
    coarsePower = finePower = -1.0;
    step = std::max (1, std::min (static_cast<int> (lowest * stepShare), (highest - lowest) / coarseSteps));
    scan (Stage::Coarse, lowest, highest, coarseStride, step);
}

int64_t PeriodSearch::advance (const double* x, int64_t products)
{
    int64_t spent = 0;
    while (stage != Stage::Done && (spent == 0 || spent < products))
        spent += matchOne (x);
    return spent;
}

void PeriodSearch::scan (Stage next, int from, int to, int newStride, int newStep)
{
    stage = next;
    lag = from;
    last = to;
    stride = newStride;
    scanStep = newStep;
    best = { from, -2.0 };
    if (from > to)
        endScan();
}

// One lag of the scan under way, and what follows where the scan ends.
int64_t PeriodSearch::matchOne (const double* x)
{
    int64_t products = window / stride;
    double& power = stride == coarseStride ? coarsePower : finePower;
    if (power < 0.0)
    {
        power = windowPower (x, window, stride);
        products *= 2;
    }
    const double value = periodCorrelation (x, window, lag, stride, power);
    if (stage == Stage::Edges)
    {
        // The fine peak's neighbours, one after the other; the peak lies
        // between samples where they fall.
        if (lag < best.lag)
        {
            before = value;
            lag = best.lag + 1;
        }
        else
        {
            const double curvature = before - 2.0 * best.value + value;
            const double offset = curvature < 0.0 ? std::clamp (0.5 * (before - value) / curvature, -0.5, 0.5) : 0.0;
            end (best.lag + offset, best.value);
        }
        return products;
    }
    if (value > best.value)
        best = { lag, value };
    lag += scanStep;
    if (lag > last)
        endScan();
    return products;
}

void PeriodSearch::endScan()
{
    if (stage == Stage::Coarse)
        endCoarse();
    else if (stage == Stage::Fractions && best.value >= coarse.value - fractionSlack)
    {
        around = best.lag;
        startFine();
    }
    else if (stage == Stage::Fractions)
        nextFraction();
    else
    {
        stage = Stage::Edges;
        lag = best.lag - 1;
    }
}

void PeriodSearch::endCoarse()
{
    coarse = best;
    if (coarse.lag == lowest || coarse.lag + step > highest)
    {
        end (coarse.lag, 0.0);
        return;
    }
    around = coarse.lag;
    if (fractions && coarse.value >= strongMatch)
    {
        parts = 9;
        nextFraction();
    }
    else
        startFine();
}

// The next whole fraction of the coarse lag, down from eighths to halves,
// that is no shorter than the shortest period; the fine scan after the last.
void PeriodSearch::nextFraction()
{
    while (--parts >= 2)
    {
        const int part = static_cast<int> (std::lround (static_cast<double> (coarse.lag) / parts));
        if (part < shortest)
            continue;
        const int reach = std::max (1, part * 3 / 100);
        scan (Stage::Fractions, part - reach, part + reach, coarseStride, 1);
        return;
    }
    startFine();
}

void PeriodSearch::startFine()
{
    scan (Stage::Fine, std::max (shortest, around - step), std::min (highest, around + step), fineStride, 1);
}

void PeriodSearch::end (double period, double correlation)
{
    found = { period, correlation };
    stage = Stage::Done;
}

PeriodMatch matchPeriod (const double* x, int window, int lowest, int highest, int shortest, bool fractions)
{
    PeriodSearch search;
    search.begin (window, lowest, highest, shortest, fractions);
    search.advance (x, INT64_MAX);
    return search.result();
}
