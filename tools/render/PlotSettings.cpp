#include "PlotSettings.h"

#include "ChoiceMatching.h"
#include "ParameterSettings.h"
#include "parameters/ParameterTable.h"

#include <algorithm>
#include <filesystem>

namespace
{
std::string oneBlankEach (std::string text)
{
    text.erase (std::unique (text.begin(), text.end(), [] (char a, char b) { return a == ' ' && b == ' '; }), text.end());
    return text;
}

// The recorder follows channel 1.
std::string drawnChannel (int channels)
{
    return channels > 1 ? ", channel 1 of " + std::to_string (channels) : std::string();
}
} // namespace

std::string plotTitle (const ParameterModel& model, const std::string& input, int channels)
{
    std::string title = std::filesystem::path (input).filename().string() + drawnChannel (channels) + ":";
    const char* separator = " ";
    for (const auto& value : settingValues (model))
    {
        const bool named = value.index == PitchIndex || value.index == KeyIndex || ! value.choice;
        title += separator + (named ? value.name + " " : std::string()) + oneBlankEach (value.text);
        separator = ", ";
    }
    return title;
}

std::optional<int> shadedKeyTonic (const ParameterModel& model, bool keyAskedFor)
{
    if (! keyAskedFor && ! pitchchoice::isHarmony (model.parameters[PitchIndex]->choiceIndex.load()))
        return std::nullopt;
    return keyTonic (model.parameters[KeyIndex]->choiceIndex.load());
}
