#include "PitchVoice.h"

#include <algorithm>

void PitchVoice::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    retune();
}

void PitchVoice::retune()
{
}

void PitchVoice::process (const double*, double* output, int numSamples)
{
    std::fill (output, output + numSamples, 0.0);
}
