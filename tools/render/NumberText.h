#pragma once

#include <string>

// The shortest usual writing of a number for a message: 0.5, -1, 2.25.
std::string numberText (double value);
