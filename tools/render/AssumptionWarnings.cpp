/*
 * Builds the warnings shown before a render about what it assumes without being told. There are
 * three checks: an option given more than once, a harmony with no key named, and a Function Mode
 * that does not match whether --midi is given. Each check reads the render options, the resolved
 * changes and the first voice's parameter model, and appends sentences to one list in that order.
 * The voices must not be empty, because voices.front() is dereferenced.
 */
#include "AssumptionWarnings.h"

#include "ChoiceTexts.h"
#include "ListText.h"
#include "StateText.h"

#include "parameters/DecimalText.h"
#include "parameters/ParameterTable.h"

#include <algorithm>
#include <optional>

namespace
{
constexpr int normalMode = 0;
constexpr const char* repeatableOption = "change";

// What a keyboard mode does with no key held, by its "Function Mode" choice.
constexpr const char* unheldKeyboard[] = { "", "the keyboard counts as C and moves no interval",
                                           "every note is forced to C" };
// There is one text per Function Mode choice. Entry 0 is empty because the normal mode never
// reaches the keyboard warning.
static_assert (std::size (unheldKeyboard) == std::size (choicetexts::functionMode));

std::vector<std::string> valuesOf (const RenderOptions& options, const std::string& name)
{
    std::vector<std::string> values;
    for (const auto& given : options.given)
        if (given.name == name)
            values.push_back (given.value);
    return values;
}

// Each name is warned about once, at its first appearance, and repeated --change options are
// allowed. For --pitch, the warning also shows all the values joined by commas in one option.
void warnOfRepeats (const RenderOptions& options, std::vector<std::string>& warnings)
{
    std::vector<std::string> named;
    for (const auto& given : options.given)
    {
        if (given.name == repeatableOption || std::find (named.begin(), named.end(), given.name) != named.end())
            continue;
        named.push_back (given.name);
        const auto values = valuesOf (options, given.name);
        if (values.size() < 2)
            continue;
        const std::string option = "--" + given.name;
        std::string warning = option + " is given " + std::to_string (values.size()) + " times (" + listText (values, " then ")
                              + "): only the last, " + values.back() + ", counts";
        if (given.name == optionNameFor (parameterTable[PitchIndex].name))
            warning += "; for several voices list them in one " + option + ": " + option + " " + listText (values, ",");
        warnings.push_back (warning);
    }
}

// A state text's fields, one per parameter from the first.
std::vector<std::string> stateFields (const std::string& stateText)
{
    return splitText (stateText, ',');
}

bool setsKey (const std::string& stateText)
{
    // A state text sets the key only if it has a field at KeyIndex.
    return stateFields (stateText).size() > KeyIndex;
}

bool keyNamed (const RenderOptions& options, const std::vector<ResolvedChange>& changes, int parameterCount)
{
    const auto bySetting = [] (const ParameterSetting& setting) { return setting.index == KeyIndex; };
    // A change that names a parameter counts only if that parameter is the key. A change made by a
    // state text counts if the text reaches the key field.
    const auto byChange = [] (const ResolvedChange& change)
    { return change.given.parameter ? *change.given.parameter == KeyIndex : setsKey (change.stateText); };
    return std::any_of (options.settings.begin(), options.settings.end(), bySetting)
           || std::any_of (changes.begin(), changes.end(), byChange)
           || (options.state && setsKey (stateTextFor (*options.state, parameterCount)));
}

// A harmony asked for by --pitch or by a change of the pitch.
bool harmonyAskedFor (const RenderOptions& options, const std::vector<ResolvedChange>& changes, const VoiceModels& voices)
{
    const auto pitchGiven = [] (const ParameterSetting& setting) { return setting.index == PitchIndex; };
    const auto harmony = [] (const ParameterModel* voice) { return pitchchoice::isHarmony (voice->parameters[PitchIndex]->choiceIndex.load()); };
    const auto changesToHarmony = [] (const ResolvedChange& change)
    { return change.given.parameter == PitchIndex && pitchchoice::isHarmony ((int) change.setterValue); };
    // A --pitch counts only if some voice ends up on a harmony choice. A change to a harmony
    // choice counts by itself.
    return (std::any_of (options.settings.begin(), options.settings.end(), pitchGiven) && std::any_of (voices.begin(), voices.end(), harmony))
           || std::any_of (changes.begin(), changes.end(), changesToHarmony);
}

void warnOfUnnamedKey (const RenderOptions& options, const std::vector<ResolvedChange>& changes, const VoiceModels& voices,
                       std::vector<std::string>& warnings)
{
    const auto& first = *voices.front();
    if (! harmonyAskedFor (options, changes, voices) || keyNamed (options, changes, (int) first.parameters.size()))
        return;
    // The warning names the key the first voice will actually use.
    const auto key = choiceTextsOf (KeyIndex)[(size_t) first.parameters[KeyIndex]->choiceIndex.load()];
    warnings.push_back ("a harmony follows the key, and no --key is given: it follows " + quotedChoice (key)
                        + "; name the song's key, as in --key G or --key Bb");
}

// The choice a state text sets for a parameter, if it holds its field.
std::optional<int> choiceInState (const std::string& stateText, const PluginParameter& parameter, int index)
{
    const auto fields = stateFields (stateText);
    if ((int) fields.size() <= index)
        return std::nullopt;
    const auto normalised = wholeFiniteDecimal (fields[(size_t) index]);
    // The plain value is rounded by adding 0.5 and truncating, so 1.6 becomes choice 2. A field
    // that is not a whole finite decimal gives no choice.
    return normalised ? std::optional<int> ((int) (plainFor (parameter, *normalised) + 0.5)) : std::nullopt;
}

// The "Function Mode" choices the render passes through: the one it starts
// with and each one a change sets.
std::vector<int> functionModesUsed (const std::vector<ResolvedChange>& changes, const ParameterModel& first)
{
    const auto& parameter = *first.parameters[FunctionModeIndex];
    // Starts from the first voice's mode, then adds every mode a change sets, either directly or
    // through a state text.
    std::vector<int> modes { parameter.choiceIndex.load() };
    for (const auto& change : changes)
    {
        if (change.given.parameter == FunctionModeIndex)
            modes.push_back ((int) change.setterValue);
        else if (! change.given.parameter)
            if (const auto mode = choiceInState (change.stateText, parameter, FunctionModeIndex))
                modes.push_back (*mode);
    }
    return modes;
}

void warnOfKeyboard (const RenderOptions& options, const std::vector<ResolvedChange>& changes, const ParameterModel& first,
                     std::vector<std::string>& warnings)
{
    const auto modes = functionModesUsed (changes, first);
    const auto texts = choiceTextsOf (FunctionModeIndex);
    // The warning names the first keyboard mode the render reaches.
    const auto keyboard = std::find_if (modes.begin(), modes.end(), [] (int mode) { return mode != normalMode; });
    // A MIDI file with only the normal mode is never heard. Keyboard modes without a MIDI file
    // hold no key.
    if (options.midiFile && keyboard == modes.end())
        warnings.push_back ("--midi " + *options.midiFile + " is not heard: \"Function Mode\" is " + quotedChoice (texts[normalMode])
                            + ", and only the keyboard modes take MIDI (--function-mode force or modu)");
    if (! options.midiFile && keyboard != modes.end())
        warnings.push_back ("\"Function Mode\" is " + quotedChoice (texts[(size_t) *keyboard]) + " and no --midi is given: no key is held, so "
                            + unheldKeyboard[*keyboard] + "; give the notes to play as a MIDI file with --midi");
}
} // namespace

std::vector<std::string> assumptionWarnings (const RenderOptions& options, const std::vector<ResolvedChange>& changes,
                                             const VoiceModels& voices)
{
    std::vector<std::string> warnings;
    // The warnings come out in this order: repeats, then key, then keyboard.
    warnOfRepeats (options, warnings);
    warnOfUnnamedKey (options, changes, voices, warnings);
    warnOfKeyboard (options, changes, *voices.front(), warnings);
    return warnings;
}
