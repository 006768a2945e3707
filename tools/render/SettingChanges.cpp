#include "SettingChanges.h"

#include "NumberText.h"
#include "ParameterSettings.h"
#include "StateText.h"
#include "ToolError.h"

#include "parameters/DecimalText.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* stateSetting = "state";

ToolError changeError (const std::string& argument, const std::string& why)
{
    return usageError ("--change " + argument + ": " + why);
}

double changeSeconds (const std::string& argument, const std::string& text)
{
    const auto seconds = wholeFiniteDecimal (text);
    if (! seconds || *seconds < 0.0)
        throw changeError (argument, "the time '" + text + "' is not a number of seconds from 0 on");
    return *seconds;
}

std::optional<int> parameterNamed (const std::string& argument, const std::string& setting,
                                   const std::vector<std::string>& parameterOptions)
{
    if (setting == stateSetting)
        return std::nullopt;
    const auto found = std::find (parameterOptions.begin(), parameterOptions.end(), setting);
    if (found != parameterOptions.end())
        return (int) (found - parameterOptions.begin());
    std::string known;
    for (const auto& option : parameterOptions)
        known += option + ", ";
    throw changeError (argument, "no setting '" + setting + "'; the settings are " + known + stateSetting);
}

ResolvedChange resolveChange (const ParameterModel& model, const SettingChange& change)
{
    ResolvedChange resolved;
    resolved.given = change;
    try
    {
        if (change.parameter)
            resolved.setterValue = setterValueFor (*model.parameters[(size_t) *change.parameter],
                                                   { *change.parameter, change.setting, change.value });
        else
            resolved.stateText = stateTextFor (change.value, (int) model.parameters.size());
    }
    catch (const ToolError& error)
    {
        throw changeError (change.argument, error.what());
    }
    return resolved;
}
} // namespace

SettingChange parseSettingChange (const std::string& argument, const std::vector<std::string>& parameterOptions)
{
    const auto colon = argument.find (':');
    const auto equals = argument.find ('=', colon);
    if (colon == std::string::npos || equals == std::string::npos)
        throw usageError ("--change '" + argument + "' wants SECONDS:SETTING=VALUE, as in --change 1.5:pitch=5th");

    SettingChange change;
    change.argument = argument;
    change.seconds = changeSeconds (argument, argument.substr (0, colon));
    change.setting = argument.substr (colon + 1, equals - colon - 1);
    change.parameter = parameterNamed (argument, change.setting, parameterOptions);
    change.value = argument.substr (equals + 1);
    return change;
}

std::string ResolvedChange::label() const
{
    return given.setting + "=" + given.value;
}

std::vector<ResolvedChange> resolveChanges (const ParameterModel& model, const std::vector<SettingChange>& changes)
{
    std::vector<ResolvedChange> resolved;
    for (const auto& change : changes)
        resolved.push_back (resolveChange (model, change));
    return resolved;
}

int64_t changeFrame (const SettingChange& change, double sampleRate, int64_t inputFrames)
{
    const double frame = std::floor (change.seconds * sampleRate);
    if (frame >= (double) inputFrames)
        throw changeError (change.argument, "the time is at or past the end of the input, which lasts "
                                                + numberText ((double) inputFrames / sampleRate) + " s");
    return (int64_t) frame;
}
