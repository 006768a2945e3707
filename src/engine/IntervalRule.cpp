/*
 * Turns a detected note and the rule's settings into the ratio a voice shifts by: ratioFor picks
 * the ratio by mode, from the harmony and semitone tables, the keyboard value or the fixed
 * interval, and detuned then bends it.
 */
#include "IntervalRule.h"

#include "RatioTables.h"

#include <cmath>

namespace
{
double harmonyRatio (int harmonyRow, int keyOffset, int note)
{
    // A note outside 0..11 is read as 0.
    const int n = note >= 0 && note <= 11 ? note : 0;
    const int column = (n + keyOffset) % 12;
    const int32_t entry = harmonyTable()[static_cast<size_t> (harmonyRow)][static_cast<size_t> (column)];
    return semitoneRatios()[static_cast<size_t> (entry)];
}

// The + 3 moves the keyboard's pitch class (0 = C) onto the detector's (0 = A).
double keyboardForceRatio (int semitones, double keyboardValue, int note)
{
    // With the keyboard on C (0), semitones 0 and the note A (0), x = 3, a ratio of 2^(3/12); with
    // the note 11, x = -8, raised an octave to 4.
    double x = (keyboardValue + 3.0) - static_cast<double> (note - semitones);
    if (x < -7.0)
        x = x + 12.0;
    if (x > 14.0)
        x = x - 12.0;
    else if (x < -14.0)
        x = x + 12.0;
    return std::pow (2.0, x / 12.0);
}
} // namespace

// Intervals beyond 14 semitones either way fold back by an octave.
double keyboardModuRatio (int semitones, double keyboardValue)
{
    // Semitones 12 and a keyboard value of 5 give b = 17, past 14, so the exponent is 5/12.
    const double b = semitones + keyboardValue;
    double exponent = b / 12.0;
    if (b > 14.0)
        exponent = (b - 12.0) / 12.0;
    else if (b < -14.0)
        exponent = (b + 12.0) / 12.0;
    return std::pow (2.0, exponent);
}

double detuned (double ratio, double detune)
{
    if (detune == 0.0)
        return ratio;
    // Each semitone of detune multiplies by the twelfth root of 2, so a detune of 0.5 bends the
    // ratio by 2^(0.5/12).
    const double bend = std::pow (1.05946309435929, std::fabs (detune));
    return detune > 0.0 ? ratio * bend : ratio / bend;
}

double IntervalRule::ratioFor (int note) const
{
    switch (mode)
    {
        case RatioMode::Harmony:
            return detuned (harmonyRatio (harmonyRow, keyOffset, note), detune);
        case RatioMode::KeyboardModu:
            return detuned (keyboardModuRatio (semitones, keyboardValue), detune);
        case RatioMode::KeyboardForce:
            return detuned (keyboardForceRatio (semitones, keyboardValue, note), detune);
        case RatioMode::Fixed:
        default:
            return detuned (fixedRatio (semitones), detune);
    }
}

// The keyboard value is not a setting: the keys move it between detections.
bool IntervalRule::sameSettings (const IntervalRule& other) const
{
    return mode == other.mode && harmonyRow == other.harmonyRow && keyOffset == other.keyOffset
        && semitones == other.semitones && detune == other.detune;
}
