/*
 * Turns the settings the voices start with into the plot's one-line title, and decides whether the
 * plot shades a key: plotTitle walks settingValues in order, and shadesKey checks both the command
 * line and every voice's Pitch choice.
 */
#include "PlotSettings.h"

#include "ChoiceMatching.h"
#include "ChoiceTexts.h"
#include "ParameterSettings.h"
#include "parameters/ParameterTable.h"

#include <algorithm>
#include <filesystem>

namespace
{
std::string oneBlankEach (std::string text)
{
    // std::unique with this predicate drops each blank that directly follows another, so "C  /
    // Am" becomes "C / Am"; tabs are left as they are.
    text.erase (std::unique (text.begin(), text.end(), [] (char a, char b) { return a == ' ' && b == ' '; }), text.end());
    return text;
}

// A key named from the start or by a change: either way the render uses it.
bool keyAskedFor (const RenderOptions& options)
{
    const auto setsKey = [] (const ParameterSetting& setting) { return setting.index == KeyIndex; };
    const auto changesKey = [] (const SettingChange& change) { return change.parameter == KeyIndex; };
    return std::any_of (options.settings.begin(), options.settings.end(), setsKey)
           || std::any_of (options.changes.begin(), options.changes.end(), changesKey);
}

// The recorder follows channel 1.
std::string drawnChannel (int channels)
{
    return channels > 1 ? ", channel 1 of " + std::to_string (channels) : std::string();
}
} // namespace

std::string plotTitle (const VoiceModels& voices, const std::string& input, int channels)
{
    std::string title = std::filesystem::path (input).filename().string() + drawnChannel (channels) + ":";
    const char* separator = " ";
    for (const auto& value : settingValues (voices))
    {
        // Pitch, Key and values that are not choices carry their name ("Blend 0.50"); any other
        // choice prints only its text.
        const bool named = value.index == PitchIndex || value.index == KeyIndex || ! value.choice;
        // The first value follows the colon after one blank, each later one a comma.
        title += separator + (named ? value.name + " " : std::string());
        for (size_t v = 0; v < value.texts.size(); ++v)
            title += (v == 0 ? "" : " and ") + oneBlankEach (value.texts[v]);
        separator = ", ";
    }
    // Only the shifted choice is appended, and it is read from the first voice alone.
    if (voices.front()->parameters[FormantsIndex]->choiceIndex.load() == formantschoice::shifted)
        title += separator + choiceTextsOf (FormantsIndex)[(size_t) formantschoice::shifted];
    return title;
}

bool shadesKey (const VoiceModels& voices, const RenderOptions& options)
{
    const auto followsKey = [] (const ParameterModel* voice) { return pitchchoice::isHarmony (voice->parameters[PitchIndex]->choiceIndex.load()); };
    return keyAskedFor (options) || std::any_of (voices.begin(), voices.end(), followsKey);
}
