/*
 * Builds the one-pole analog prototype, maps it to a digital 5 Hz high-pass at the given rate, and
 * filters blocks in place with state kept between calls.
 */
#include "TransientHighPass.h"

#include "FilterInPlace.h"
#include "FrequencyTransforms.h"

namespace
{
constexpr double cutoffHz = 5.0;
}

void TransientHighPass::configure (double sampleRate)
{
    prototype.build();
    toDigitalHighPass (cutoffHz / sampleRate, digital, prototype.set);
    chain.assign (digital);
}

void TransientHighPass::filterInPlace (int32_t count, double* samples)
{
    ::filterInPlace (chain, state, count, samples);
}
