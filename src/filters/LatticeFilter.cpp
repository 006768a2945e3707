#include "LatticeFilter.h"

#include <algorithm>

void LatticeFilter::prepare (int newOrder)
{
    order = newOrder;
    backward.assign (static_cast<size_t> (order + 1), 0.0);
}

void LatticeFilter::clear()
{
    std::fill (backward.begin(), backward.end(), 0.0);
}

// Stage i: f_i(n) = f_{i-1}(n) + k_i b_{i-1}(n-1), b_i(n) = b_{i-1}(n-1) + k_i f_{i-1}(n).
double LatticeFilter::whiten (double x, const double* from, const double* step, double t)
{
    double* b = backward.data();
    double forward = x;
    double upward = x;
    for (int i = 0; i < order; ++i)
    {
        const double k = from[i] + t * step[i];
        const double delayed = b[i];
        b[i] = upward;
        upward = delayed + k * forward;
        forward = forward + k * delayed;
    }
    return forward;
}

// The stages of whiten run backwards: f_{i-1}(n) = f_i(n) - k_i b_{i-1}(n-1).
double LatticeFilter::colour (double e, const double* from, const double* step, double t)
{
    double* b = backward.data();
    double forward = e;
    for (int i = order - 1; i >= 0; --i)
    {
        const double k = from[i] + t * step[i];
        forward = forward - k * b[i];
        b[i + 1] = b[i] + k * forward;
    }
    b[0] = forward;
    return forward;
}
