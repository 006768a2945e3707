#pragma once

#include <vector>

// The two lattice filters of a linear-prediction envelope, with reflection
// coefficients that glide sample by sample: k = from + t * step, for the
// fraction t of the way between two analysis frames. The whitening filter
// (all zeros) removes the envelope; the colouring filter (all poles) puts it
// back. With the same coefficients, one undoes the other to rounding, and the
// colouring filter is stable for any coefficients inside (-1, 1), however
// they move.
class LatticeFilter
{
public:
    // Allocates.
    void prepare (int order);
    void clear();

    double whiten (double x, const double* from, const double* step, double t);
    double colour (double e, const double* from, const double* step, double t);

    int order = 0;

private:
    // Backward errors of the previous sample, stage 0 first.
    std::vector<double> backward;
};
