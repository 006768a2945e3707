/*
 * Parses and resolves --change arguments. parseSettingChange runs while the command line is read.
 * It splits TIME:SETTING=VALUE, turns the time into seconds, and turns the setting into a
 * parameter index or "state". Later, resolveChanges uses the ParameterModel to turn each value
 * into a setter value or a state text, and changeFrame places the time on a frame of the input.
 * Every refusal names the whole --change argument.
 */
#include "SettingChanges.h"

#include "ChoiceMatching.h"
#include "NumberText.h"
#include "ParameterSettings.h"
#include "StateText.h"
#include "TimeText.h"
#include "ToolError.h"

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
    // secondsFromTimeText yields nothing for text it cannot read, and the message then lists the
    // three accepted forms.
    const auto seconds = secondsFromTimeText (text);
    if (! seconds)
        throw changeError (argument, "the time '" + text + "' is not a number of seconds from 0 on (90.5), "
                                     "nor minutes and seconds (1:30) or hours, minutes and seconds (1:02:30)");
    return *seconds;
}

// Returns no index for "state" and the position in parameterOptions for a parameter. Any other
// name is refused with the full list of settings, with state last.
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

// Errors from reading the parameter value or the state are rethrown with the --change argument in
// front, so the message shows which change failed.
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
    // The time may hold colons itself (1:30:key=G): the setting follows the
    // last colon before the '='.
    const auto equals = argument.find ('=');
    // Searching back from '=' leaves any colons in the value alone. For "1:30:key=G", equals is 8
    // and colon is 4, giving time "1:30", setting "key" and value "G". With no '=', or no colon
    // before it, the argument is refused.
    const auto colon = equals == std::string::npos ? std::string::npos : argument.rfind (':', equals);
    if (colon == std::string::npos)
        throw usageError ("--change '" + argument + "' wants TIME:SETTING=VALUE, as in --change 1.5:pitch=5th "
                          "or --change 1:30:key=G");

    SettingChange change;
    change.argument = argument;
    change.seconds = changeSeconds (argument, argument.substr (0, colon));
    // Setting names are matched whatever their case: Key, KEY and key.
    change.setting = normaliseChoiceText (argument.substr (colon + 1, equals - colon - 1));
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
    // floor moves a time that falls between frames onto the earlier frame: 1.5 s at 44100 Hz gives
    // 66150. The frame must come before inputFrames, so a change at exactly the input's length is
    // refused.
    const double frame = std::floor (change.seconds * sampleRate);
    if (frame >= (double) inputFrames)
        throw changeError (change.argument, "the time is at or past the end of the input, which lasts "
                                                + numberText ((double) inputFrames / sampleRate) + " s");
    return (int64_t) frame;
}
