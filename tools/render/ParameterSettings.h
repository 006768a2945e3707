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

// The voices of one render, one plug-in instance each: the same settings
// but for "Pitch". One voice for a plain render.
using VoiceModels = std::vector<const ParameterModel*>;

// A parameter's value as the render takes it: its choice's text, or the
// number in the parameter's units to two decimals; "Pitch" has one text per
// voice, every other parameter one.
struct SettingValue
{
    int index = 0;
    std::string name;
    std::vector<std::string> texts;
    bool choice = false;
};

// The parameters that shape the sound, in index order: "Detect Mode" only
// changes what the editor displays.
std::vector<SettingValue> settingValues (const VoiceModels& voices);

// The settings as the renderer understood them, in one line: Blend 0.50,
// Detune 0.00, Pitch "3rd Harmony +3/+4", Key "C  / Am", ...; several voices'
// pitches are joined by "and", and a fixed interval is named: "+5" (a
// fourth). A key written with flats (`given` holds the settings as written)
// is shown in flats: "Bb / Gm".
std::string settingsLine (const VoiceModels& voices, const std::vector<ParameterSetting>& given);

// One line per parameter: option, range or choices, default.
std::string describeParameters (const ParameterModel& model);
