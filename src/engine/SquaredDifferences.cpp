/*
 * Computes the squared-difference sums with one template instantiated for AVX-512, AVX2 and
 * baseline SSE2 vectors. Each vector lane carries its own candidate's sum, adding terms in order
 * of k, as the scalar tail does for the candidates left over. The candidates are cut into wide
 * blocks, then single vectors, then single sums. Runtime processor checks choose the widest
 * supported kernel once, and callers take it as a function pointer.
 */
#include "SquaredDifferences.h"

namespace
{
// Vector types of each unit's native width; a wider generic vector is split
// badly on narrower units.
typedef double Lanes2 __attribute__ ((vector_size (16)));
typedef double Lanes4 __attribute__ ((vector_size (32)));
typedef double Lanes8 __attribute__ ((vector_size (64)));

// vectors x lanes independent sums; each lane adds its own terms in order of k.
template <typename Lanes, int vectors>
__attribute__ ((always_inline)) inline void sumLaneBlock (const double* reference, const double* candidates,
                                                          int length, double* sums)
{
    constexpr int lanes = sizeof (Lanes) / sizeof (double);
    Lanes accumulators[vectors] {};
    for (int k = 0; k < length; ++k)
    {
        // Subtracting a zero vector from the scalar puts it in every lane; a negative zero turns
        // positive, which the squaring hides anyway.
        const Lanes broadcast = reference[k] - Lanes {};
        for (int v = 0; v < vectors; ++v)
        {
            Lanes candidate;
            // Lane i of vector v holds candidate v * lanes + i at its k-th sample; memcpy loads it
            // whatever the alignment.
            __builtin_memcpy (&candidate, candidates + k + v * lanes, sizeof candidate);
            const Lanes difference = broadcast - candidate;
            accumulators[v] = accumulators[v] + difference * difference;
        }
    }
    // The accumulators lie contiguously, so the sums land in order of candidate.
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

// Enough accumulators to keep additions in flight despite their latency,
// few enough to stay in registers: 32 sums at a time on AVX-512 and AVX2,
// 16 on the baseline's sixteen 2-lane registers.
template <typename Lanes, int vectors>
__attribute__ ((always_inline)) inline void sumAll (const double* reference, const double* candidates,
                                                    int length, int count, double* sums)
{
    constexpr int lanes = sizeof (Lanes) / sizeof (double);
    constexpr int wide = vectors * lanes;
    int j = 0;
    // With AVX2 (4 lanes, 8 vectors, 32 wide) and count 37: one block of 32, one vector of 4, then
    // one scalar sum.
    for (; j + wide <= count; j += wide)
        sumLaneBlock<Lanes, vectors> (reference, candidates + j, length, sums + j);
    for (; j + lanes <= count; j += lanes)
        sumLaneBlock<Lanes, 1> (reference, candidates + j, length, sums + j);
    for (; j < count; ++j)
        sums[j] = sumOne (reference, candidates + j, length);
}

__attribute__ ((target ("avx512f"))) void sumsAvx512 (const double* reference, const double* candidates,
                                                       int length, int count, double* sums)
{
    sumAll<Lanes8, 4> (reference, candidates, length, count, sums);
}

__attribute__ ((target ("avx2"))) void sumsAvx2 (const double* reference, const double* candidates,
                                                  int length, int count, double* sums)
{
    sumAll<Lanes4, 8> (reference, candidates, length, count, sums);
}

void sumsBaseline (const double* reference, const double* candidates, int length, int count, double* sums)
{
    sumAll<Lanes2, 8> (reference, candidates, length, count, sums);
}
} // namespace

bool vectorUnitAvailable (VectorUnit unit)
{
    // Readies the processor data that __builtin_cpu_supports reads, even when called before static
    // constructors run.
    __builtin_cpu_init();
    switch (unit)
    {
        case VectorUnit::Avx512:
            return __builtin_cpu_supports ("avx512f");
        case VectorUnit::Avx2:
            return __builtin_cpu_supports ("avx2");
        case VectorUnit::Baseline:
            return true;
    }
    // Reached only for a value outside the enumerators.
    return false;
}

VectorUnit widestVectorUnit()
{
    // Initialised once, on first call.
    static const VectorUnit widest = vectorUnitAvailable (VectorUnit::Avx512) ? VectorUnit::Avx512
                                   : vectorUnitAvailable (VectorUnit::Avx2)   ? VectorUnit::Avx2
                                                                              : VectorUnit::Baseline;
    return widest;
}

SquaredDifferenceSums squaredDifferenceSumsFor (VectorUnit unit)
{
    switch (unit)
    {
        case VectorUnit::Avx512:
            return sumsAvx512;
        case VectorUnit::Avx2:
            return sumsAvx2;
        case VectorUnit::Baseline:
            break;
    }
    // Baseline, and any value outside the enumerators, gets the SSE2 kernel.
    return sumsBaseline;
}
