#pragma once

// For j = 0 .. count - 1: sums[j] = the sum over k = 0 .. length - 1 of
// (reference[k] - candidates[j + k]) squared, each sum accumulated strictly
// in order of k from 0.0. Several sums are computed side by side in vector
// lanes, never by reordering one sum, so the result is bit-identical to the
// plain loop on every instruction set.
void squaredDifferenceSums (const double* reference, const double* candidates,
                            int length, int count, double* sums);

// Hands visit(shift, sum) the sums for shifts first .. end - 1 in order,
// reference against candidates + shift, computing them a block at a time.
// Stops as soon as visit returns true; sums computed past that are unused.
template <typename Visit>
void visitSquaredDifferenceSums (const double* reference, const double* candidates, int length,
                                 int first, int end, Visit&& visit)
{
    constexpr int block = 32;
    double sums[block];
    for (int start = first; start < end; start += block)
    {
        const int count = end - start < block ? end - start : block;
        squaredDifferenceSums (reference, candidates + start, length, count, sums);
        for (int j = 0; j < count; ++j)
        {
            if (visit (start + j, sums[j]))
                return;
        }
    }
}
