#include "ChoiceMatching.h"

#include "ToolError.h"

#include "parameters/ParameterTable.h"

#include <cctype>
#include <cstdlib>
#include <optional>

std::string normaliseChoiceText (const std::string& text)
{
    std::string result;
    bool pendingBlank = false;
    for (const char c : text)
    {
        if (std::isspace ((unsigned char) c))
        {
            pendingBlank = ! result.empty();
            continue;
        }
        if (pendingBlank)
            result += ' ';
        pendingBlank = false;
        result += (char) std::tolower ((unsigned char) c);
    }
    return result;
}

namespace
{
std::vector<std::string> textsOf (int parameterIndex)
{
    const auto& choices = parameterTable[(size_t) parameterIndex].choices;
    return std::vector<std::string> (choices.texts, choices.texts + choices.count);
}

std::optional<int> exactText (const std::vector<std::string>& texts, const std::string& wanted)
{
    for (size_t i = 0; i < texts.size(); ++i)
        if (normaliseChoiceText (texts[i]) == wanted)
            return (int) i;
    return std::nullopt;
}

std::optional<long> wholeNumber (const std::string& text, bool signAllowed)
{
    const size_t digitsFrom = signAllowed && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (text.size() <= digitsFrom || text.size() > digitsFrom + 4)
        return std::nullopt;
    for (size_t i = digitsFrom; i < text.size(); ++i)
        if (! std::isdigit ((unsigned char) text[i]))
            return std::nullopt;
    return std::strtol (text.c_str(), nullptr, 10);
}

std::string quoted (const std::vector<std::string>& texts, const std::vector<int>& which, const char* lastJoin)
{
    std::string result;
    for (size_t i = 0; i < which.size(); ++i)
        result += (i == 0 ? "" : i + 1 == which.size() ? lastJoin : ", ") + ("\"" + texts[(size_t) which[i]] + "\"");
    return result;
}

std::vector<int> allOf (const std::vector<std::string>& texts)
{
    std::vector<int> all;
    for (size_t i = 0; i < texts.size(); ++i)
        all.push_back ((int) i);
    return all;
}

ToolError noSuchChoice (int parameterIndex, const std::string& option, const std::string& given)
{
    return usageError ("--" + option + ": no choice '" + given + "'; " + acceptedChoiceForms (parameterIndex));
}

// Texts that start with what was given; only one may.
std::optional<int> uniquePrefix (const std::vector<std::string>& texts, const std::string& wanted, const std::string& option,
                                 const std::string& given)
{
    std::vector<int> candidates;
    for (size_t i = 0; i < texts.size(); ++i)
        if (normaliseChoiceText (texts[i]).compare (0, wanted.size(), wanted) == 0)
            candidates.push_back ((int) i);
    if (candidates.size() > 1)
        throw usageError ("--" + option + ": '" + given + "' could mean " + quoted (texts, candidates, " or "));
    if (candidates.empty())
        return std::nullopt;
    return candidates[0];
}

std::optional<int> listIndex (const std::string& wanted, int count)
{
    const auto index = wholeNumber (wanted, false);
    if (! index || *index >= count)
        return std::nullopt;
    return (int) *index;
}

// "Pitch": semitones, then the harmony rows by label or degree.
int pitchChoice (const std::string& wanted, const std::string& option, const std::string& given)
{
    if (const auto semitones = wholeNumber (wanted, true))
    {
        for (int choice = pitchchoice::unison; choice < pitchchoice::count; ++choice)
            if (pitchchoice::semitonesFor (choice) == *semitones)
                return choice;
        throw usageError ("--" + option + ": " + given + " semitones is past the widest interval, "
                          + std::to_string (pitchchoice::widestInterval) + " semitones either way");
    }
    const auto texts = textsOf (PitchIndex);
    const std::vector<std::string> harmonies (texts.begin(), texts.begin() + pitchchoice::harmonyRows);
    if (const auto exact = exactText (harmonies, wanted))
        return *exact;
    // A degree names its row whole: "3rd", "3rd harmony", but not "3r".
    for (int row = 0; row < pitchchoice::harmonyRows; ++row)
    {
        const std::string label = normaliseChoiceText (harmonies[(size_t) row]);
        const auto degreeEnd = label.find (' ');
        const auto wordsEnd = label.find (' ', degreeEnd + 1);
        if (wanted == label.substr (0, degreeEnd) || wanted == label.substr (0, wordsEnd))
            return row;
    }
    throw noSuchChoice (PitchIndex, option, given);
}

// A note name's pitch class counted from C: a letter, then sharps '#' or
// flats 'b' (after the letter, a 'b' can only be a flat).
std::optional<int> pitchClassOf (const std::string& name, size_t& length)
{
    static const std::string letters = "c_d_ef_g_a_b";
    if (name.empty() || name[0] == '_')
        return std::nullopt;
    const auto letter = letters.find ((char) std::tolower ((unsigned char) name[0]));
    if (letter == std::string::npos)
        return std::nullopt;
    int pitchClass = (int) letter;
    for (length = 1; length < name.size() && (name[length] == '#' || name[length] == 'b'); ++length)
        pitchClass += name[length] == '#' ? 1 : -1;
    return ((pitchClass % 12) + 12) % 12;
}

// Each key label names its major and its relative minor: "G  / Em".
std::optional<int> keyByNote (const std::string& wanted)
{
    size_t length = 0;
    const auto tonic = pitchClassOf (wanted, length);
    if (! tonic)
        return std::nullopt;
    const std::string mode = normaliseChoiceText (wanted.substr (length));
    const bool minor = mode == "m" || mode == "min" || mode == "minor";
    if (! minor && ! mode.empty() && mode != "maj" && mode != "major")
        return std::nullopt;

    const auto texts = textsOf (KeyIndex);
    for (size_t i = 0; i < texts.size(); ++i)
    {
        const std::string& label = texts[i];
        const std::string named = minor ? normaliseChoiceText (label.substr (label.find ('/') + 1)) : label;
        size_t labelLength = 0;
        if (pitchClassOf (named, labelLength) == tonic)
            return (int) i;
    }
    return std::nullopt;
}

int keyChoice (const std::string& wanted, const std::string& option, const std::string& given)
{
    const auto texts = textsOf (KeyIndex);
    if (const auto exact = exactText (texts, wanted))
        return *exact;
    if (const auto byNote = keyByNote (wanted))
        return *byNote;
    if (const auto index = listIndex (wanted, (int) texts.size()))
        return *index;
    throw noSuchChoice (KeyIndex, option, given);
}

int otherChoice (int parameterIndex, const std::string& wanted, const std::string& option, const std::string& given)
{
    const auto texts = textsOf (parameterIndex);
    if (const auto exact = exactText (texts, wanted))
        return *exact;
    if (const auto index = listIndex (wanted, (int) texts.size()))
        return *index;
    if (! wanted.empty())
        if (const auto prefix = uniquePrefix (texts, wanted, option, given))
            return *prefix;
    throw noSuchChoice (parameterIndex, option, given);
}
} // namespace

int matchChoice (int parameterIndex, const std::string& given, const std::string& option)
{
    const std::string wanted = normaliseChoiceText (given);
    if (parameterIndex == PitchIndex)
        return pitchChoice (wanted, option, given);
    if (parameterIndex == KeyIndex)
        return keyChoice (wanted, option, given);
    return otherChoice (parameterIndex, wanted, option, given);
}

std::string acceptedChoiceForms (int parameterIndex)
{
    const auto texts = textsOf (parameterIndex);
    if (parameterIndex == PitchIndex)
        return "give semitones (7, +7, -5; -" + std::to_string (pitchchoice::widestInterval) + " .. +"
               + std::to_string (pitchchoice::widestInterval) + ") or a harmony by its degree (3rd, \"3rd harmony\") or label ("
               + quoted (texts, { 0, pitchchoice::harmonyRows - 1 }, " .. ") + ")";
    if (parameterIndex == KeyIndex)
        return "give a key by name (G, Em, F#, Gb, F#m; sharps or flats), its label (" + quoted (texts, { 0, 1 }, ", ")
               + " ...) or its index 0.." + std::to_string (texts.size() - 1);
    return "give " + quoted (texts, allOf (texts), " or ") + ", an unambiguous start of one, or its index 0.."
           + std::to_string (texts.size() - 1);
}

int keyTonic (int keyChoice)
{
    size_t length = 0;
    return pitchClassOf (normaliseChoiceText (textsOf (KeyIndex)[(size_t) keyChoice]), length).value_or (0);
}
