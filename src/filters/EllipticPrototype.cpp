#include "EllipticPrototype.h"

#include "Pi.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int32_t order = EllipticPrototype::order;
constexpr int32_t zeroCount = EllipticPrototype::zeroCount;
// Polynomial work lists: up to degree 2 * order.
constexpr int32_t listLength = 2 * order + 1;

// Complete elliptic integral of the first kind by the arithmetic-geometric
// mean. Both means are updated from the old pair; the loop stops on the first
// step whose half-difference does not shrink.
double ellipticK (double k)
{
    double a = 1.0;
    double g = std::sqrt (1.0 - k * k);
    double d = 1.0 - g;
    for (;;)
    {
        const double halfDifference = (a - g) / 2.0;
        const double mean = (a + g) / 2.0;
        g = std::sqrt (a * g);
        a = mean;
        if (! (d > halfDifference))
            return pi / (2.0 * a);
        d = halfDifference;
    }
}

// The transmission zero (rad/s) for odd i, from the nome q by its sine series.
double transmissionZero (int32_t i, double integralK, double q)
{
    const double v = i * integralK * 0.125 * (pi / 2.0) / integralK;
    double sum = 0.0;
    for (int32_t j = 0;; ++j)
    {
        const double w = std::pow (q, j + 0.5);
        sum += w * std::sin ((2 * j + 1) * v) / (1.0 - w * w);
        if (w < 1e-7)
            break;
    }
    return 1.0 / ((2.0 * pi / integralK) * sum);
}

// Ascending coefficients of the product of (x + root) over the roots, one factor at a time.
void productPolynomial (const double* roots, int32_t rootCount, double* coefficients)
{
    std::fill (coefficients, coefficients + rootCount + 1, 0.0);
    coefficients[0] = 1.0;
    for (int32_t j = 0; j < rootCount; ++j)
    {
        for (int32_t k = j + 1; k > 0; --k)
            coefficients[k] = coefficients[k - 1] + roots[j] * coefficients[k];
        coefficients[0] = roots[j] * coefficients[0];
    }
}

// Each of the four values twice, as the roots of a degree-8 product.
void doubled (const double (&values)[zeroCount], double (&roots)[order])
{
    for (int32_t i = 0; i < order; ++i)
        roots[i] = values[i % zeroCount];
}

// Monic characteristic polynomial in descending powers, A[0] = 1.
void characteristicPolynomial (const double (&zeros)[zeroCount], double epsilon, double (&A)[order + 1])
{
    double z[zeroCount];
    double negatedSquares[zeroCount];
    for (int32_t i = 0; i < zeroCount; ++i)
    {
        const double zero = zeros[zeroCount - 1 - i];
        z[i] = std::sqrt (1.0 - 1.0 / (zero * zero));
        negatedSquares[i] = -10.0 * (z[i] * z[i]);
    }

    double roots[order];
    double b[listLength];
    doubled (z, roots);
    productPolynomial (roots, order, b);
    double a[listLength] {};
    for (int32_t i = 0; i <= order; i += 2)
        a[i] = epsilon * b[i];

    double c[listLength] {};
    for (int32_t i = 0; i < listLength; i += 2)
        for (int32_t j = std::max (0, i - order); j <= std::min (i, order); j += 2)
            c[i] += std::pow (10.0, order - i / 2) * a[i - j] * a[j];

    doubled (negatedSquares, roots);
    productPolynomial (roots, order, b);
    for (int32_t i = 0; i < listLength; i += 2)
        A[order - i / 2] = b[i / 2] + c[i];

    for (int32_t k = 1; k <= order; ++k)
        A[k] = A[k] / A[0];
    A[0] = 1.0;
}

struct Quadratic
{
    double p = 0.0;
    double q = 0.0;
};

// Bairstow's iteration for one factor x^2 + p x + q of the monic polynomial
// A[0..n]; returns the number of steps taken.
int32_t findQuadratic (const double* A, int32_t n, Quadratic& factor)
{
    double b[listLength];
    double c[listLength];
    b[0] = 1.0;
    c[0] = 1.0;
    double p = 0.0;
    double q = 0.0;
    for (int32_t steps = 1;; ++steps)
    {
        b[1] = A[1] - p;
        c[1] = b[1] - p;
        for (int32_t k = 2; k <= n; ++k)
            b[k] = A[k] - p * b[k - 1] - q * b[k - 2];
        for (int32_t k = 2; k <= n - 1; ++k)
            c[k] = b[k] - p * c[k - 1] - q * c[k - 2];

        double d = (b[n - 1] - c[n - 1]) * c[n - 3] + c[n - 2] * c[n - 2];
        if (d == 0.0)
            d = 0.001;
        const double dp = (b[n - 1] * c[n - 2] - c[n - 3] * b[n]) / d;
        const double dq = (c[n - 2] * b[n] - (c[n - 1] - b[n - 1]) * b[n - 1]) / d;
        p += dp;
        q += dq;
        if (std::abs (dp + dq) < 1e-6)
        {
            factor = { p, q };
            return steps;
        }
    }
}

// Divides x^2 + p x + q out of A[0..n] in place; the quotient has degree n - 2.
void deflate (double* A, int32_t n, Quadratic factor)
{
    A[1] = A[1] - factor.p;
    for (int32_t k = 2; k <= n - 2; ++k)
        A[k] = A[k] - (factor.q * A[k - 2] + factor.p * A[k - 1]);
}

// Upper pole of the pair that one quadratic factor describes.
std::complex<double> poleOf (Quadratic factor)
{
    const double fb = 1.0 / (2.0 * pi);
    const double p = factor.p / 10.0;
    const double q = factor.q / 100.0;
    const double d = (p + 1.0) + q;
    const double beta = (p / 2.0 + 1.0) * (fb * fb) / d;
    const double fz = fb / std::pow (d, 0.25);
    const double quality = 1.0 / std::sqrt (std::abs (2.0 * (1.0 - beta / (fz * fz))));
    const double omega = 2.0 * pi * fz;
    const double re = -omega / (2.0 * quality);
    const double im = 0.5 * std::sqrt (std::abs (omega * omega / (quality * quality) - 4.0 * omega * omega));
    return { re, im };
}
}

void EllipticPrototype::build (double passbandRippleDb, double steepness)
{
    if (builtOrder == order && builtRipple == passbandRippleDb && builtSteepness == steepness)
        return;
    builtOrder = order;
    builtRipple = passbandRippleDb;
    builtSteepness = steepness;
    set.clear();
    ++buildCount;

    const double epsilonSquared = std::pow (10.0, passbandRippleDb / 10.0) - 1.0;
    const double selectivity = 5.0 * std::exp (steepness - 1.0) + 1.0;
    integralK = ellipticK (1.0 / selectivity);
    integralKPrime = ellipticK (std::sqrt (1.0 - 1.0 / (selectivity * selectivity)));

    const double q = std::exp (-pi * integralKPrime / integralK);
    for (int32_t i = 0; i < zeroCount; ++i)
        zeroFrequencies[i] = transmissionZero (2 * i + 1, integralK, q);
    epsilon = std::sqrt (epsilonSquared);

    double A[order + 1];
    characteristicPolynomial (zeroFrequencies, epsilon, A);

    Quadratic factors[zeroCount];
    int32_t n = order;
    for (int32_t r = 0; n > 2; ++r, n -= 2)
    {
        bairstowSteps[r] = findQuadratic (A, n, factors[r]);
        deflate (A, n, factors[r]);
    }
    factors[zeroCount - 1] = { A[1], A[2] };

    for (int32_t r = 0; r < zeroCount; ++r)
        set.addConjugateGroup (poleOf (factors[r]), { 0.0, zeroFrequencies[r] });
    set.referenceFrequency = 0.0;
    set.referenceGain = std::pow (10.0, -passbandRippleDb / 20.0);
}
