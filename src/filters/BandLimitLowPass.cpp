#include "BandLimitLowPass.h"

void BandLimitLowPass::configure (double, double) {}
void BandLimitLowPass::filterInPlace (int32_t, double*) {}
