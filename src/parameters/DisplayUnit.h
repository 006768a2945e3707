#pragma once

#include <string>

// How a continuous parameter's plain value reads to a musician: scaled to a
// whole number and followed by its unit, with a plus sign where the value
// has a direction ("+23 cents"). Choice parameters read as their texts and
// have no unit.
struct DisplayUnit
{
    double scale = 0.0;
    const char* name = "";
    bool showsPlus = false;

    std::string textFor (double plain) const;
};
