/*
 * Turns the voice's settings and the detected note into a pitch ratio, then plans the hop from it.
 * Each mode's ratio passes through applyDetune, which bends it by the detune amount, holds it
 * between lowestRatio and highestRatio, and replans the hop, so outputHop, readStep and
 * hopThreshold follow the ratio just set. planHop hands over to the fractional planner when
 * fractional hops are on.
 */
#include "PitchVoice.h"

#include "../parameters/ParameterTable.h"
#include "MidiKeyboard.h"
#include "RatioRange.h"
#include "RatioTables.h"

#include <algorithm>
#include <cmath>

namespace
{
double harmonyRatio (int harmonyRow, int keyOffset, int note)
{
    // A note outside 0 to 11 is read as note 0.
    const int n = note >= 0 && note <= 11 ? note : 0;
    const int column = (n + keyOffset) % 12;
    const int32_t entry = harmonyTable()[static_cast<size_t> (harmonyRow)][static_cast<size_t> (column)];
    return semitoneRatios()[static_cast<size_t> (entry)];
}

// Intervals beyond 14 semitones either way fold back by an octave.
double keyboardModuRatio (int semitones, double keyboardValue)
{
    const double b = semitones + keyboardValue;
    double exponent = b / 12.0;
    // For example, b = 19 gives an exponent of 7/12 and b = -16 gives -4/12.
    if (b > 14.0)
        exponent = (b - 12.0) / 12.0;
    else if (b < -14.0)
        exponent = (b + 12.0) / 12.0;
    return std::pow (2.0, exponent);
}

// The + 3 moves the keyboard's pitch class (0 = C) onto the detector's (0 = A).
double keyboardForceRatio (int semitones, double keyboardValue, int note)
{
    // With keyboard C (0), a detected A (note 0) and 0 semitones, x = 3, the three semitones from
    // A up to C.
    double x = (keyboardValue + 3.0) - static_cast<double> (note - semitones);
    // Targets more than seven semitones below move up an octave before the fold beyond 14
    // semitones.
    if (x < -7.0)
        x = x + 12.0;
    if (x > 14.0)
        x = x - 12.0;
    else if (x < -14.0)
        x = x + 12.0;
    return std::pow (2.0, x / 12.0);
}

double detuned (double ratio, double detune)
{
    if (detune == 0.0)
        return ratio;
    // The base is the ratio of one equal-tempered semitone, so detune counts in semitones; a
    // detune of -1 divides by it once.
    const double bend = std::pow (1.05946309435929, std::fabs (detune));
    return detune > 0.0 ? ratio * bend : ratio / bend;
}
} // namespace

double lowestRatio()
{
    static const double lowest = detuned (keyboardModuRatio (-pitchchoice::widestInterval, pitchBendForWheel (0.0)),
                                          parameterTable[DetuneIndex].minimum);
    return lowest;
}

double highestRatio (int segmentLength, int crossfadeLength)
{
    // Capping the ratio here keeps the whole-sample hop, segmentLength / ratio, no shorter than
    // the crossfade.
    return static_cast<double> (segmentLength) / static_cast<double> (crossfadeLength);
}

// A fixed interval ignores the note; the other modes take it as a detector
// run would.
void PitchVoice::setRatioForSettings (int note)
{
    if (ratioMode == RatioMode::Fixed)
    {
        ratio = fixedRatio (semitones);
        applyDetune();
        return;
    }
    updateRatio (note);
}

void PitchVoice::updateRatio (int note)
{
    switch (ratioMode)
    {
        case RatioMode::Harmony:
            ratio = harmonyRatio (harmonyRow, keyOffset, note);
            break;
        case RatioMode::KeyboardModu:
            ratio = keyboardModuRatio (semitones, keyboardValue);
            break;
        case RatioMode::KeyboardForce:
            ratio = keyboardForceRatio (semitones, keyboardValue, note);
            break;
        default:
            // In Fixed mode the ratio stays as it stands, because only setRatioForSettings sets
            // it.
            return;
    }
    applyDetune();
}

void PitchVoice::applyDetune()
{
    ratio = std::clamp (detuned (ratio, detune), lowestRatio(), highestRatio (segmentLength, crossfadeLength));
    planHop();
}

void PitchVoice::planHop()
{
    if (fractionalHop)
    {
        planFractionalHop();
        return;
    }
    // The quotient of the held ratio can round to just below crossfadeLength.
    outputHop = std::max (crossfadeLength, static_cast<int32_t> (segmentLength / ratio));
    hopThreshold = 1.0 > ratio ? maxLag + outputHop : maxLag + segmentLength;
    readStep = static_cast<double> (segmentLength) / static_cast<double> (outputHop);
}
