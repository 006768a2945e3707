#include "TransientHighPass.h"

void TransientHighPass::configure (double) {}
void TransientHighPass::filterInPlace (int32_t, double*) {}
