#pragma once

#include "RenderOptions.h"

#include <vector>

// --pitch 3rd,5th: one voice per listed value, each a plug-in instance with
// the same settings but for "Pitch", all rendered from the same input.

// Every voice's settings, in the order listed: the last --pitch (the one that
// counts) split at its commas, each value without blanks at its ends; one
// voice where it holds no comma or there is no --pitch. A value left empty is
// a usage error.
std::vector<std::vector<ParameterSetting>> settingsPerVoice (const std::vector<ParameterSetting>& settings);

// With several voices a change of "Pitch", or of a state, which holds one,
// would give every voice the same pitch: a usage error naming the change.
// Any other change applies to every voice.
void checkChangesFitVoices (const std::vector<SettingChange>& changes, size_t voices);
