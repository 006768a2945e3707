#pragma once

#include <complex>

// Quotient by Smith's method: no intermediate overflow for ordinary operands,
// and a zero divisor gives NaN rather than the library's infinity.
std::complex<double> divide (std::complex<double> numerator, std::complex<double> denominator);
