#pragma once

#include "RenderOptions.h"

#include "parameters/ParameterModel.h"

#include <string>
#include <vector>

// "Transient Mode" -> "transient-mode", "MonoStereo" -> "mono-stereo".
std::string optionNameFor (const std::string& parameterName);
std::vector<std::string> parameterOptionNames (const ParameterModel& model);

// The value the parameter setter takes for a setting: normalised for a
// continuous parameter (given in its own units), the choice index for a
// choice (named as people say them). Throws a usage error naming the range
// or the accepted forms.
float setterValueFor (const PluginParameter& parameter, const ParameterSetting& setting);

// Resolves every setting before changing anything, so a bad one leaves the
// model as it was.
void applySettings (ParameterModel& model, const std::vector<ParameterSetting>& settings);

// One line per parameter: option, range or choices, default.
std::string describeParameters (const ParameterModel& model);
