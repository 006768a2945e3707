#include "BandLimitLowPass.h"

#include "FilterInPlace.h"
#include "FrequencyTransforms.h"

namespace
{
// 0.4 dB passband ripple; the steepness puts the stopband edge at about 1.249 times the cutoff.
constexpr double passbandRippleDb = 0.4;
constexpr double steepness = -2.0;
}

void BandLimitLowPass::configure (double sampleRate, double cutoffHz)
{
    prototype.build (passbandRippleDb, steepness);
    toDigitalLowPass (cutoffHz / sampleRate, digital, prototype.set);
    chain.assign (digital);
}

void BandLimitLowPass::filterInPlace (int32_t count, double* samples)
{
    ::filterInPlace (chain, state, count, samples);
}
