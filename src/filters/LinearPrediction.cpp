#include "LinearPrediction.h"

#include "Pi.h"

#include <algorithm>
#include <cmath>

namespace
{
// The floor sits this far below the frame's power (-75 dB). Lower, the
// envelope of a lone sine hangs on the few parts in 1e9 by which its
// analysis changes with the sine's phase, and the whitening and colouring
// envelopes, unsteady, modulate it; higher, the floor fills the empty band
// above a downward shift's band limit, and the envelope's formants flatten.
constexpr double noiseFloor = 3e-8;
// Frames quieter than this per sample are taken as silence.
constexpr double silencePower = 1e-20;
// The envelope's peaks stay this far from the unit circle.
constexpr double largestReflection = 0.9999;

// Vector types of each unit's native width.
typedef double Lanes2 __attribute__ ((vector_size (16)));
typedef double Lanes4 __attribute__ ((vector_size (32)));
typedef double Lanes8 __attribute__ ((vector_size (64)));
// The most lags any unit sums together.
constexpr int widestRun = 16;

// vectors x lanes lags at a time, their sums kept in registers over the
// whole frame: each sample is loaded once per run of lags, and every lag
// adds its terms in order, as one sum would, on every unit alike.
template <typename Lanes, int vectors>
__attribute__ ((always_inline)) inline void correlate (const double* x, int length, int lags, double* r)
{
    constexpr int lanes = sizeof (Lanes) / sizeof (double);
    constexpr int run = vectors * lanes;
    for (int lag = 0; lag <= lags; lag += run)
    {
        Lanes sums[vectors] {};
        for (int n = 0; n < length; ++n)
        {
            const Lanes broadcast = x[n] - Lanes {};
            for (int v = 0; v < vectors; ++v)
            {
                Lanes later;
                __builtin_memcpy (&later, x + n + lag + v * lanes, sizeof later);
                sums[v] = sums[v] + broadcast * later;
            }
        }
        double all[run];
        __builtin_memcpy (all, sums, sizeof all);
        std::copy (all, all + std::min (run, lags + 1 - lag), r + lag);
    }
}

// Enough vectors to keep the additions in flight, few enough that the sums,
// the loads and the broadcast sample stay in registers (measured fastest).
__attribute__ ((target ("avx512f"))) void correlateAvx512 (const double* x, int length, int lags, double* r)
{
    correlate<Lanes8, 2> (x, length, lags, r);
}

__attribute__ ((target ("avx2"))) void correlateAvx2 (const double* x, int length, int lags, double* r)
{
    correlate<Lanes4, 4> (x, length, lags, r);
}

void correlateBaseline (const double* x, int length, int lags, double* r)
{
    correlate<Lanes2, 4> (x, length, lags, r);
}

LinearPrediction::Correlate widestCorrelate()
{
    __builtin_cpu_init();
    if (__builtin_cpu_supports ("avx512f"))
        return correlateAvx512;
    if (__builtin_cpu_supports ("avx2"))
        return correlateAvx2;
    return correlateBaseline;
}
} // namespace

void LinearPrediction::prepare (int newOrder, int newFrameLength, double newSampleRate)
{
    sampleRate = newSampleRate;
    order = newOrder;
    frameLength = newFrameLength;
    window.resize (static_cast<size_t> (frameLength));
    windowPower = 0.0;
    for (int n = 0; n < frameLength; ++n)
    {
        const double w = 0.5 - 0.5 * std::cos (2.0 * pi * (n + 0.5) / frameLength);
        window[static_cast<size_t> (n)] = w;
        windowPower += w * w;
    }
    windowed.assign (static_cast<size_t> (frameLength + order + widestRun), 0.0);
    correlateLags = widestCorrelate();
    smoothed.assign (static_cast<size_t> (order + 1), 0.0);
    predictor.assign (static_cast<size_t> (order + 1), 0.0);
    previousPredictor.assign (static_cast<size_t> (order + 1), 0.0);
}

void LinearPrediction::autocorrelate (const double* frame, int lags, double* r)
{
    double* x = windowed.data();
    for (int n = 0; n < frameLength; ++n)
        x[n] = window[static_cast<size_t> (n)] * frame[n];
    correlateLags (x, frameLength, lags, r);
}

// The Gaussian lag window exp (-x^2 / 2), x = 2 pi smoothingHz lag / rate,
// as q^(lag^2) by running products; the floor raises lag 0.
void LinearPrediction::smooth (const double* r, double smoothingHz)
{
    const double x = 2.0 * pi * smoothingHz / sampleRate;
    const double q = std::exp (-0.5 * x * x);
    double w = 1.0;
    double growth = q;
    for (int lag = 0; lag <= order; ++lag)
    {
        smoothed[static_cast<size_t> (lag)] = r[lag] * w;
        w *= growth;
        growth *= q * q;
    }
    smoothed[0] = r[0] * (1.0 + noiseFloor);
}

// Levinson-Durbin with the predictor 1 + a1 z^-1 + ... ; a stage whose
// coefficient would leave the unit interval ends the recursion, and the
// stages after it pass their input on.
void LinearPrediction::reflect (const double* r, double smoothingHz, double* reflection)
{
    std::fill (reflection, reflection + order, 0.0);
    if (! (r[0] >= silencePower * frameLength))
        return;
    smooth (r, smoothingHz);
    const double* s = smoothed.data();

    double* a = predictor.data();
    double* before = previousPredictor.data();
    std::fill (predictor.begin(), predictor.end(), 0.0);
    double error = s[0];
    for (int i = 1; i <= order; ++i)
    {
        double sum = s[i];
        for (int j = 1; j < i; ++j)
            sum += a[j] * s[i - j];
        const double k = -sum / error;
        if (! (std::fabs (k) < largestReflection))
            return;
        std::copy (a, a + i, before);
        for (int j = 1; j < i; ++j)
            a[j] = before[j] + k * before[i - j];
        a[i] = k;
        reflection[i - 1] = k;
        error *= 1.0 - k * k;
    }
}
