#include "LatticeFilter.h"

#include <algorithm>

namespace
{
constexpr int run = 4;

typedef double Lanes __attribute__ ((vector_size (16)));
constexpr int lanes = sizeof (Lanes) / sizeof (double);
// Whitened samples summed together, in registers over all the coefficients.
constexpr int vectors = 4;
constexpr int samplesAtOnce = vectors * lanes;

// e[n] for n = 0 .. samplesAtOnce - 1: x[n] plus the reversed coefficients
// against the span samples before it, each sum in its own lane.
void whitenRun (const double* reversed, int span, const double* x, double* e)
{
    Lanes sums[vectors];
    __builtin_memcpy (sums, x, sizeof sums);
    for (int i = 0; i < span; ++i)
    {
        const Lanes a = reversed[i] - Lanes {};
        for (int v = 0; v < vectors; ++v)
        {
            Lanes earlier;
            __builtin_memcpy (&earlier, x + i - span + v * lanes, sizeof earlier);
            sums[v] = sums[v] + a * earlier;
        }
    }
    __builtin_memcpy (e, sums, sizeof sums);
}

// Four running sums, so that the multiplications and additions of one
// sample overlap instead of waiting on each other.
double dot (const double* a, const double* b, int count)
{
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    for (int i = 0; i < count; i += run)
    {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    return (s0 + s2) + (s1 + s3);
}
} // namespace

void LatticeFilter::prepare (int newOrder)
{
    order = newOrder;
    span = (order + run - 1) / run * run;
    reversed.assign (static_cast<size_t> (span), 0.0);
    stepUp.assign (static_cast<size_t> (order + 1), 0.0);
    past.assign (static_cast<size_t> (2 * span), 0.0);
    position = 0;
}

void LatticeFilter::clear()
{
    std::fill (past.begin(), past.end(), 0.0);
}

// The step-up recursion: stage i adds a_j += k_i a_(i-j), the Levinson
// recursion's, so the predictor is the one the coefficients came from.
void LatticeFilter::setReflection (const double* reflection)
{
    double* a = stepUp.data();
    for (int i = 1; i <= order; ++i)
    {
        const double k = reflection[i - 1];
        for (int j = 1; j <= i / 2; ++j)
        {
            const double low = a[j], high = a[i - j];
            a[j] = low + k * high;
            a[i - j] = high + k * low;
        }
        a[i] = k;
    }
    for (int j = 1; j <= order; ++j)
        reversed[static_cast<size_t> (span - j)] = a[j];
}

// Whole runs side by side, then the samples left one by one.
void LatticeFilter::whiten (const double* x, double* e, int count) const
{
    int n = 0;
    for (; n + samplesAtOnce <= count; n += samplesAtOnce)
        whitenRun (reversed.data(), span, x + n, e + n);
    // The same sums in the same order as a whole run's lanes, so that where
    // the calls cut the samples changes no bit.
    for (; n < count; ++n)
    {
        double sum = x[n];
        for (int i = 0; i < span; ++i)
            sum = sum + reversed[static_cast<size_t> (i)] * x[n + i - span];
        e[n] = sum;
    }
}

double LatticeFilter::colour (double e)
{
    const double y = e - dot (reversed.data(), past.data() + position, span);
    past[static_cast<size_t> (position)] = y;
    past[static_cast<size_t> (position + span)] = y;
    position = position + 1 == span ? 0 : position + 1;
    return y;
}
