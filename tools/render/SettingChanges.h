#pragma once

#include "RenderOptions.h"

#include "parameters/ParameterModel.h"

#include <cstdint>
#include <string>
#include <vector>

// Reads a --change argument, TIME:SETTING=VALUE, where TIME is seconds
// (90.5), minutes and seconds (1:30) or hours, minutes and seconds (1:02:30),
// and SETTING, in any case, is one of `parameterOptions` or "state". Throws a
// usage error naming the argument for a missing ':' or '=', a time that is
// none of those, or an unknown setting. The value is read by resolveChanges.
SettingChange parseSettingChange (const std::string& argument, const std::vector<std::string>& parameterOptions);

// A change with its value read: what the parameter setter takes, or the
// state text.
struct ResolvedChange
{
    SettingChange given;
    float setterValue = 0.0f;
    std::string stateText;

    std::string label() const; // "pitch=5th"
};

// Reads each change's value as its option reads it, before any file is
// opened, so a bad value ends the run before anything is written. The usage
// error names the --change and says what the option wants.
std::vector<ResolvedChange> resolveChanges (const ParameterModel& model, const std::vector<SettingChange>& changes);

// The frame the change falls on, floor(seconds * sampleRate). A change at or
// past the input's end would never be heard: a usage error naming it.
int64_t changeFrame (const SettingChange& change, double sampleRate, int64_t inputFrames);
