/*
 * Names an interval by looking up its size in a table of upward names, adding " down" when it is
 * below zero.
 */
#include "IntervalNames.h"

#include <cstdlib>

namespace
{
constexpr const char* namesUp[] = {
    "unison",       "a minor second", "a major second", "a minor third",   "a major third",   "a fourth",  "a tritone",
    "a fifth",      "a minor sixth",  "a major sixth",  "a minor seventh", "a major seventh", "an octave",
};
} // namespace

std::string intervalName (int semitones)
{
    // For -3, this reads "a minor third", which then becomes "a minor third down".
    const std::string name = namesUp[std::abs (semitones)];
    return semitones < 0 ? name + " down" : name;
}
