#include "TunerPosition.h"

#include "TunerGeometry.h"

#include <cmath>

double tunerPositionFor (double frequency)
{
    // Octaves above the A five octaves below 440 Hz. The octave value is
    // rounded to single precision before its fraction is taken, so a pitch
    // just under a cell boundary may land on the cell's last pixel.
    const double octaves = std::log10 (frequency / 13.75) / std::log10 (2.0);
    float whole = 0.0f;
    const float fraction = std::modf ((float) octaves, &whole);
    const double position = std::trunc (fraction * (float) tuner::octaveWidth);

    // A negative or NaN frequency would otherwise reach the strip as an
    // offset that no integer conversion can hold.
    return std::isfinite (position) ? position : 0.0;
}
