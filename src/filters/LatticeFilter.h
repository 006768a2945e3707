#pragma once

#include <vector>

// The two filters of a linear-prediction envelope, set from its reflection
// coefficients (the lattice's) and run in direct form, where the sum over
// past samples has no chain of dependent stages. The whitening filter (all
// zeros) removes the envelope; the colouring filter (all poles) puts it
// back. Coefficients inside (-1, 1) give a stable colouring filter; they are
// meant to be set every few dozen samples, in small steps, as an envelope
// glides.
class LatticeFilter
{
public:
    // Allocates.
    void prepare (int order);
    // Forgets the colouring filter's past outputs.
    void clear();
    // Reads `order` reflection coefficients.
    void setReflection (const double* reflection);

    // Whitens x[0 .. count - 1] into e; the `span` samples before x must be
    // readable.
    void whiten (const double* x, double* e, int count) const;
    double colour (double e);

    int order = 0;
    // The order rounded up to whole runs of the sums.
    int span = 0;

private:
    // The predictor 1 + a1 z^-1 + ... as a_span .. a_1, oldest sample's first,
    // zeros beyond the order.
    std::vector<double> reversed;
    std::vector<double> stepUp;
    // Past outputs, each written twice, span apart, so the newest span of
    // them lie side by side.
    std::vector<double> past;
    int position = 0;
};
