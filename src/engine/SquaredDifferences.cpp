#include "SquaredDifferences.h"

namespace
{
constexpr int lanes = 8;
typedef double Lanes __attribute__ ((vector_size (lanes * sizeof (double))));

// vectors x lanes independent sums; each lane adds its own terms in order of k.
template <int vectors>
__attribute__ ((always_inline)) inline void sumLaneBlock (const double* reference, const double* candidates,
                                                          int length, double* sums)
{
    Lanes accumulators[vectors] {};
    for (int k = 0; k < length; ++k)
    {
        const double r = reference[k];
        const Lanes broadcast = { r, r, r, r, r, r, r, r };
        for (int v = 0; v < vectors; ++v)
        {
            Lanes candidate;
            __builtin_memcpy (&candidate, candidates + k + v * lanes, sizeof candidate);
            const Lanes difference = broadcast - candidate;
            accumulators[v] = accumulators[v] + difference * difference;
        }
    }
    __builtin_memcpy (sums, accumulators, sizeof accumulators);
}

__attribute__ ((always_inline)) inline double sumOne (const double* reference, const double* candidates, int length)
{
    double sum = 0.0;
    for (int k = 0; k < length; ++k)
    {
        const double difference = reference[k] - candidates[k];
        sum = sum + difference * difference;
    }
    return sum;
}
} // namespace

__attribute__ ((target_clones ("avx512f", "avx2", "default")))
void squaredDifferenceSums (const double* reference, const double* candidates,
                            int length, int count, double* sums)
{
    constexpr int wide = 4 * lanes;
    int j = 0;
    for (; j + wide <= count; j += wide)
        sumLaneBlock<4> (reference, candidates + j, length, sums + j);
    for (; j + lanes <= count; j += lanes)
        sumLaneBlock<1> (reference, candidates + j, length, sums + j);
    for (; j < count; ++j)
        sums[j] = sumOne (reference, candidates + j, length);
}
