#pragma once

#include "parameters/ParameterModel.h"

#include <optional>
#include <string>

// What the --plot picture says of the settings the render starts with.

// "phrase.wav: Blend 0.50, Detune 0.00, Pitch 3rd Harmony +3/+4, Key C / Am,
// ...", naming the channel drawn when the input has two. Choices that name
// themselves stand alone, and runs of blanks, which line the key labels up
// in the editor's menu, shrink to one.
std::string plotTitle (const ParameterModel& model, const std::string& input, int channels);

// The pitch class (C = 0) of the major tonic whose scale the picture shades:
// the key a harmony follows, or one asked for with --key; a fixed interval
// follows no key, so by itself it shades none.
std::optional<int> shadedKeyTonic (const ParameterModel& model, bool keyAskedFor);
