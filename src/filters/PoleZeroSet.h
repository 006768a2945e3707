#pragma once

#include <complex>
#include <cstdint>

// Either a conjugate pair (pole2 = conj(pole1), zero2 = conj(zero1)) or one
// real pole with one zero, in which case pole2 and zero2 are (0, 0).
struct PoleZeroGroup
{
    std::complex<double> pole1;
    std::complex<double> pole2;
    std::complex<double> zero1;
    std::complex<double> zero2;
};

// Poles and zeros of one design, stored inline so that a redesign never
// allocates. A single group may only be the last one.
template <int32_t Capacity>
struct PoleZeroSet
{
    static constexpr int32_t capacity = Capacity;

    int32_t poleCount = 0;
    PoleZeroGroup groups[(Capacity + 1) / 2] {};
    // Analog sets: rad/s. Digital sets: radians per sample, 0 ... pi.
    double referenceFrequency = 0.0;
    double referenceGain = 1.0;

    void clear() { poleCount = 0; }

    void addConjugateGroup (std::complex<double> pole, std::complex<double> zero)
    {
        groups[poleCount / 2] = { pole, std::conj (pole), zero, std::conj (zero) };
        poleCount += 2;
    }

    void addSingle (std::complex<double> pole, std::complex<double> zero)
    {
        groups[poleCount / 2] = { pole, {}, zero, {} };
        poleCount += 1;
    }
};
