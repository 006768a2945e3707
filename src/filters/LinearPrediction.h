#pragma once

#include <vector>

// Linear prediction of short frames: the autocorrelation of a Hann-windowed
// frame, and from an autocorrelation the reflection coefficients of the
// all-pole envelope. A Gaussian lag window smooths the envelope over about
// smoothingHz (so that it follows formants, not single harmonics) and a
// noise floor bounds its dynamic range; every coefficient lies strictly
// inside (-1, 1), so the lattice filters built on them are stable.
class LinearPrediction
{
public:
    // Allocates.
    void prepare (int order, int frameLength, double sampleRate);
    // `frame` holds frameLength samples, oldest first; writes r[0 .. lags],
    // lags at most the order.
    void autocorrelate (const double* frame, int lags, double* r);
    // Reads r[0 .. order]; a silent frame gives all zeros, a filter that
    // passes its input unchanged.
    void reflect (const double* r, double smoothingHz, double* reflection);

    int order = 0;
    int frameLength = 0;
    double sampleRate = 0.0;
    // r[0] of a frame whose mean square is 1: the window's squares summed.
    double windowPower = 0.0;

    // r[0 .. lags] of `length` samples followed by zeros.
    using Correlate = void (*) (const double* x, int length, int lags, double* r);

private:
    void smooth (const double* r, double smoothingHz);

    std::vector<double> window;
    // The windowed frame followed by zeros, so that every lag reads whole runs.
    std::vector<double> windowed;
    std::vector<double> smoothed;
    std::vector<double> predictor;
    std::vector<double> previousPredictor;
    // On the widest vector unit there is; every unit gives the same bits.
    Correlate correlateLags = nullptr;
};
