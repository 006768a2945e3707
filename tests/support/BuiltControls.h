// The controls a build made, by parameter index: three fixed controls come
// first, then one per parameter.
#pragma once

#include "widgets/pcontroller.h"
#include "widgets/pkKnob.h"
#include "widgets/pkMenu.h"

constexpr int firstParameterChild = 3;

inline pkKnob& knobFor (pcontroller& controller, int index)
{
    return dynamic_cast<pkKnob&> (*controller.controls[(size_t) (firstParameterChild + index)]);
}

inline pkMenu& menuFor (pcontroller& controller, int index)
{
    return dynamic_cast<pkMenu&> (*controller.controls[(size_t) (firstParameterChild + index)]);
}
