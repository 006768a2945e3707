#pragma once

#include <array>
#include <cstdint>

// Entry i is the equal-tempered ratio of i + 1 semitones.
const std::array<double, 12>& semitoneRatios();

// Row: the harmony choice; column: (detected note + key offset) mod 12, with
// column 0 the relative minor's tonic. An entry e means e + 1 semitones up
// (an index into semitoneRatios).
const std::array<std::array<int32_t, 12>, 6>& harmonyTable();

// Ratio of a fixed interval of -12 .. +12 semitones.
double fixedRatio (int semitones);
