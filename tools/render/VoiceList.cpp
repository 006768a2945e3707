/*
 * Splits the last pitch setting's value at commas and makes one copy of the whole settings list
 * per value, differing only in that pitch's value, so every voice shares the other settings.
 * checkChangesFitVoices refuses, once there are two or more voices, any change that would set
 * pitch for all of them.
 */
#include "VoiceList.h"

#include "ToolError.h"

#include "parameters/ParameterTable.h"

#include <algorithm>

namespace
{
std::string trimmed (const std::string& text)
{
    const auto first = text.find_first_not_of (' ');
    if (first == std::string::npos)
        return {};
    // Only spaces are trimmed; a tab stays part of the value.
    return text.substr (first, text.find_last_not_of (' ') - first + 1);
}

std::vector<std::string> listedPitches (const ParameterSetting& pitch)
{
    std::vector<std::string> values;
    for (size_t start = 0;;)
    {
        const auto comma = pitch.value.find (',', start);
        // For the last value comma is npos and substr takes the rest; an empty value after
        // trimming, as in "3rd,,5th", "3rd," or " ", is refused.
        values.push_back (trimmed (pitch.value.substr (start, comma - start)));
        if (values.back().empty())
            throw usageError ("--" + pitch.option + " '" + pitch.value + "': a value is missing; list one value per voice, "
                              "separated by commas (3rd,5th)");
        if (comma == std::string::npos)
            return values;
        start = comma + 1;
    }
}
} // namespace

std::vector<std::vector<ParameterSetting>> settingsPerVoice (const std::vector<ParameterSetting>& settings)
{
    const auto isPitch = [] (const ParameterSetting& setting) { return setting.index == PitchIndex; };
    // Searching from the back finds the last --pitch, the one that counts; any earlier pitch
    // settings stay unchanged in each copy.
    const auto last = std::find_if (settings.rbegin(), settings.rend(), isPitch);
    if (last == settings.rend())
        return { settings };

    std::vector<std::vector<ParameterSetting>> voices;
    // Turns the reverse iterator into a forward index: with four settings and pitch at index 2,
    // rend - last is 3, less 1 gives 2.
    const auto position = (size_t) (settings.rend() - last - 1);
    for (const auto& value : listedPitches (*last))
    {
        voices.push_back (settings);
        voices.back()[position].value = value;
    }
    return voices;
}

void checkChangesFitVoices (const std::vector<SettingChange>& changes, size_t voices)
{
    // A single voice takes any change.
    if (voices < 2)
        return;
    for (const auto& change : changes)
        if (! change.parameter || *change.parameter == PitchIndex)
            throw usageError ("--change " + change.argument + ": with " + std::to_string (voices)
                              + " voices a change of " + change.setting + " would give them all one pitch; "
                              "change the other settings, or render each voice on its own");
}
