#pragma once

#include <string>

// What musicians call a fixed interval of `semitones` (-12 .. +12), as the
// line of settings names it: "unison", "a minor third", "a fourth down",
// "an octave".
std::string intervalName (int semitones);
