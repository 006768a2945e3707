#pragma once

#include "PoleZeroSet.h"

#include <cstdint>
#include <limits>

// Analog first-order low-pass: one pole at -1 rad/s, its zero at infinity.
struct FirstOrderPrototype
{
    PoleZeroSet<1> set;
    int32_t builtOrder = -1;

    void build()
    {
        if (builtOrder == 1)
            return;
        builtOrder = 1;
        set.clear();
        set.addSingle ({ -1.0, 0.0 }, { std::numeric_limits<double>::infinity(), 0.0 });
        set.referenceFrequency = 0.0;
        set.referenceGain = 1.0;
    }
};
