#pragma once

#include <optional>
#include <string>

// A time into the input as musicians write it: seconds ("90", "90.5"),
// minutes and seconds ("1:30", "1:30.5") or hours, minutes and seconds
// ("1:02:30"). After a colon the minutes and seconds take two digits and
// stay below 60. None for anything else, negative times included.
std::optional<double> secondsFromTimeText (const std::string& text);
