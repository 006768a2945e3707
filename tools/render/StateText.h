#pragma once

#include <string>

// The state text a --state option names: the text itself, or a file holding
// it as the plug-in saves it (a trailing NUL or line end is dropped). The
// text must be one to eight comma-separated values from 0 to 1; anything
// else is a usage error saying what is wrong, rather than a render of the
// defaults. Fields left out keep their defaults.
std::string stateTextFor (const std::string& value, int parameterCount);
