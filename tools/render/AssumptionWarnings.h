#pragma once

#include "ParameterSettings.h"
#include "RenderOptions.h"
#include "SettingChanges.h"

#include <string>
#include <vector>

// What the render takes for granted where the command line leaves something
// out or says it twice, each said in one warning (without the program's
// prefix) so that nothing is assumed silently; none changes the output:
// - an option given more than once, of which only the last counts (--change
//   is meant to repeat);
// - a harmony asked for with no key named: it follows the key the settings
//   hold, C unless a state says otherwise;
// - --midi while "Function Mode" stays "Normal Mode": the file is not heard;
// - a keyboard "Function Mode" with no --midi: no key is ever held.
// `voices` hold the settings the render starts with, `changes` the changes
// read.
std::vector<std::string> assumptionWarnings (const RenderOptions& options, const std::vector<ResolvedChange>& changes,
                                             const VoiceModels& voices);
