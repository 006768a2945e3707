/*
 * Turns command-line parameter settings into the values a ParameterModel's setter takes, and
 * writes the parameters back as text: the listing of options and the one-line summary of a
 * render's settings. Option names come from parameter names through optionNameFor. setterValueFor
 * resolves one setting, and applySettings resolves all of them before setting any. settingsLine
 * reads the values back from each voice's model through settingValues, and uses the settings as
 * written only to spell a key in flats.
 */
#include "ParameterSettings.h"

#include "ChoiceMatching.h"
#include "ChoiceTexts.h"
#include "IntervalNames.h"
#include "NumberText.h"
#include "UnitText.h"
#include "parameters/DecimalText.h"
#include "parameters/ParameterTable.h"
#include "ToolError.h"

#include <cctype>
#include <charconv>

std::string optionNameFor (const std::string& parameterName)
{
    std::string name;
    char previous = ' ';
    for (const char c : parameterName)
    {
        // A hyphen goes before a capital that follows a lower-case letter, and in place of each
        // space. "MonoStereo" gives "mono-stereo", while a run of capitals such as "LFO" stays one
        // word, "lfo".
        const bool wordStart = std::isupper ((unsigned char) c) && std::islower ((unsigned char) previous);
        if (wordStart || c == ' ')
            name += '-';
        if (c != ' ')
            name += (char) std::tolower ((unsigned char) c);
        previous = c;
    }
    return name;
}

std::vector<std::string> parameterOptionNames (const ParameterModel& model)
{
    std::vector<std::string> names;
    for (const auto& parameter : model.parameters)
        names.push_back (optionNameFor (parameter->name));
    return names;
}

namespace
{
// The same range in the unit the editor shows: "; or -100 to 100 cents (c, ct, cent)".
std::string unitRange (const PluginParameter& parameter, double highest)
{
    // A scale of 0 means the parameter shows no unit, so no second range is offered.
    if (parameter.unit.scale == 0.0)
        return {};
    return "; or " + numberText (parameter.minimum * parameter.unit.scale) + " to "
           + numberText (highest * parameter.unit.scale) + " " + unitSpellings (parameter.unit);
}

// A plain number in the parameter's own units, or one written with the unit
// the editor shows ("50%", "-20 cents").
float continuousValue (const PluginParameter& parameter, const ParameterSetting& setting)
{
    const double highest = parameter.minimum + parameter.range;
    auto value = wholeFiniteDecimal (setting.value);
    if (! value)
        value = plainFromUnitText (parameter, setting.value);
    if (! value || *value < parameter.minimum || *value > highest)
        throw usageError ("--" + setting.option + " wants a number from " + numberText (parameter.minimum)
                          + " to " + numberText (highest) + ", not '" + setting.value + "'" + unitRange (parameter, highest));
    // The value is normalised over the inclusive range: with minimum -100 and range 200, an input
    // of 50 becomes 150 / 200 = 0.75, and the two ends give 0 and 1.
    return (float) ((*value - parameter.minimum) / parameter.range);
}

float choiceValue (const ParameterSetting& setting)
{
    // The matched choice's index goes to the setter as it is, not normalised.
    return (float) matchChoice (setting.index, setting.value, setting.option);
}

// Choices are listed with their index where an index names them; a number
// given for "Pitch" is semitones instead.
std::string describeRange (const PluginParameter& parameter, int index)
{
    // Both branches show the model's current value as the default, so the listing reflects any
    // settings already applied to this model.
    if (parameter.kind != ParameterKind::Choice)
        return numberText (parameter.minimum) + " .. " + numberText (parameter.minimum + parameter.range)
               + ", default " + numberText (parameter.plain.load());

    const auto texts = choiceTextsOf (index);
    std::string result = "default " + quotedChoice (texts[(size_t) parameter.choiceIndex.load()]) + "; choices:";
    for (size_t i = 0; i < texts.size(); ++i)
        result += "\n      " + (index == PitchIndex ? std::string() : std::to_string (i) + "  ") + quotedChoice (texts[i]);
    return result + "\n    " + acceptedChoiceForms (index);
}
} // namespace

float setterValueFor (const PluginParameter& parameter, const ParameterSetting& setting)
{
    return parameter.kind == ParameterKind::Choice ? choiceValue (setting) : continuousValue (parameter, setting);
}

void applySettings (ParameterModel& model, const std::vector<ParameterSetting>& settings)
{
    std::vector<float> values;
    // A bad setting throws in this first pass, before setParameterValue has touched the model.
    for (const auto& setting : settings)
        values.push_back (setterValueFor (*model.parameters[(size_t) setting.index], setting));
    for (size_t i = 0; i < settings.size(); ++i)
        model.setParameterValue (settings[i].index, values[i]);
}

namespace
{
std::string twoDecimals (double value)
{
    char digits[64];
    // Fixed notation to two places: 0.5 gives "0.50", and -3 gives "-3.00".
    const auto result = std::to_chars (digits, digits + sizeof (digits), value, std::chars_format::fixed, 2);
    return std::string (digits, result.ptr);
}
} // namespace

namespace
{
std::string valueText (const PluginParameter& parameter, int index)
{
    if (parameter.kind == ParameterKind::Choice)
        return choiceTextsOf (index)[(size_t) parameter.choiceIndex.load()];
    return twoDecimals (parameter.plain.load());
}
} // namespace

std::vector<SettingValue> settingValues (const VoiceModels& voices)
{
    std::vector<SettingValue> values;
    // voices must hold at least one model; the list of parameters comes from the first one.
    const auto& first = *voices.front();
    for (int i = 0; i < (int) first.parameters.size(); ++i)
    {
        const auto& parameter = *first.parameters[(size_t) i];
        // Formants is named only where it differs from the familiar voice.
        if (i == DetectModeIndex || (i == FormantsIndex && parameter.choiceIndex.load() == formantschoice::shifted))
            continue;
        SettingValue value { i, parameter.name, {}, parameter.kind == ParameterKind::Choice };
        for (const auto* voice : voices)
            if (i == PitchIndex || value.texts.empty())
                value.texts.push_back (valueText (*voice->parameters[(size_t) i], i));
        values.push_back (value);
    }
    return values;
}

namespace
{
// The last "Key" given is the one the render takes.
bool keyGivenInFlats (const std::vector<ParameterSetting>& given)
{
    bool flats = false;
    for (const auto& setting : given)
        if (setting.index == KeyIndex)
            flats = namesKeyInFlats (setting.value);
    return flats;
}

// A value as the line shows it: a key in flats where it was written so, and
// a fixed interval with its name ("+5" (a fourth)).
std::string shownText (const SettingValue& value, const std::string& text, const ParameterModel& voice, bool keyInFlats)
{
    // The choice is read from the voice's model; `text` is used only for the plain and quoted
    // forms.
    const int choice = voice.parameters[(size_t) value.index]->choiceIndex.load();
    if (value.index == KeyIndex && keyInFlats)
        return quotedChoice (keyLabelInFlats (choice));
    // Only fixed shifts get an interval name; harmony choices are shown as their text alone.
    if (value.index == PitchIndex && ! pitchchoice::isHarmony (choice))
        return quotedChoice (text) + " (" + intervalName (pitchchoice::semitonesFor (choice)) + ")";
    return value.choice ? quotedChoice (text) : text;
}
} // namespace

std::string settingsLine (const VoiceModels& voices, const std::vector<ParameterSetting>& given)
{
    const bool keyInFlats = keyGivenInFlats (given);
    std::string line;
    for (const auto& value : settingValues (voices))
    {
        line += (line.empty() ? "" : ", ") + value.name;
        for (size_t v = 0; v < value.texts.size(); ++v)
            line += (v == 0 ? " " : " and ") + shownText (value, value.texts[v], *voices[v], keyInFlats);
    }
    return line;
}

std::string describeParameters (const ParameterModel& model)
{
    std::string text;
    for (size_t i = 0; i < model.parameters.size(); ++i)
    {
        const auto& parameter = *model.parameters[i];
        // "Transient Mode" gives a line starting --transient-mode  ("Transient Mode") followed by
        // its range or choices.
        text += "--" + optionNameFor (parameter.name) + "  (\"" + parameter.name + "\")  "
                + describeRange (parameter, (int) i) + "\n";
    }
    return text;
}
