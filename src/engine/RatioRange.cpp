/*
 * Computes the lowest ratio the parameters reach once, on the first call, and returns that value
 * afterwards.
 */
#include "RatioRange.h"

#include "../parameters/ParameterTable.h"
#include "IntervalRule.h"
#include "MidiKeyboard.h"

double lowestRatio()
{
    static const double lowest = detuned (keyboardModuRatio (-pitchchoice::widestInterval, pitchBendForWheel (0.0)),
                                          parameterTable[DetuneIndex].minimum);
    return lowest;
}
