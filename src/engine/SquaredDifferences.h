#pragma once

// sums[j] for j = 0 .. count - 1: the sum over k = 0 .. length - 1 of
// (reference[k] - candidates[j + k]) squared, each accumulated strictly in
// order of k from 0.0. Several sums run side by side in vector lanes, never
// by reordering one sum, so every vector unit gives the same bits.
using SquaredDifferenceSums = void (*) (const double* reference, const double* candidates,
                                        int length, int count, double* sums);

enum class VectorUnit
{
    Baseline, // any x86-64 (SSE2)
    Avx2,
    Avx512
};

// The widest unit this processor and its operating system support.
VectorUnit widestVectorUnit();
bool vectorUnitAvailable (VectorUnit unit);
SquaredDifferenceSums squaredDifferenceSumsFor (VectorUnit unit);

// Hands visit(shift, sum) the sums for shifts first .. end - 1 in order,
// reference against candidates + shift, computing them a block at a time.
// Stops as soon as visit returns true; sums computed past that are unused.
template <typename Visit>
void visitSquaredDifferenceSums (SquaredDifferenceSums kernel, const double* reference, const double* candidates,
                                 int length, int first, int end, Visit&& visit)
{
    constexpr int block = 32;
    double sums[block];
    for (int start = first; start < end; start += block)
    {
        const int count = end - start < block ? end - start : block;
        kernel (reference, candidates + start, length, count, sums);
        for (int j = 0; j < count; ++j)
        {
            if (visit (start + j, sums[j]))
                return;
        }
    }
}

// Whether samples[0 .. count - 1] are all zero (either sign): then every
// squared difference among them is 0 and a search over them has a fixed result.
inline bool allZero (const double* samples, int count)
{
    for (int k = 0; k < count; ++k)
        if (samples[k] != 0.0)
            return false;
    return true;
}
