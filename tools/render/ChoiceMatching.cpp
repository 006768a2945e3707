#include "ChoiceMatching.h"

#include "ChoiceTexts.h"
#include "ListText.h"
#include "ToolError.h"

#include "parameters/ParameterTable.h"

#include <algorithm>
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
// Common names of the fixed intervals.
struct IntervalName
{
    const char* name;
    int semitones;
};
constexpr IntervalName intervalNames[] = {
    { "unison", 0 },       { "octave", 12 },       { "octave up", 12 },
    { "+octave", 12 },     { "octave down", -12 }, { "-octave", -12 },
};

// Words people use for a choice whose label words it otherwise: the
// formants are kept or preserved, shifted or shift.
struct ChoiceSynonym
{
    int parameterIndex;
    const char* word;
    const char* labelWord;
};
constexpr ChoiceSynonym choiceSynonyms[] = {
    { FormantsIndex, "keep", "kept" },
    { FormantsIndex, "preserve", "kept" },
    { FormantsIndex, "preserved", "kept" },
    { FormantsIndex, "shift", "shifted" },
};

// A harmony's degree spelled out, by the digit its label starts with.
constexpr const char* degreeNames[] = { "", "", "second", "third", "fourth", "fifth", "sixth", "seventh" };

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
    std::vector<std::string> items;
    for (const int choice : which)
        items.push_back (quotedChoice (texts[(size_t) choice]));
    return listText (items, lastJoin);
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

// The words of a normalised text, split at blanks, hyphens and slashes:
// "keyboard-force mode" holds "keyboard", "force" and "mode".
std::vector<std::string> wordsOf (const std::string& text)
{
    std::vector<std::string> words (1);
    for (const char c : text)
    {
        if (c != ' ' && c != '-' && c != '/')
            words.back() += c;
        else if (! words.back().empty())
            words.emplace_back();
    }
    if (words.back().empty())
        words.pop_back();
    return words;
}

// Every word given is one of the label's words, in any order: "off",
// "force", "fix on".
bool wordsAllIn (const std::string& wanted, const std::vector<std::string>& labelWords)
{
    const auto given = wordsOf (wanted);
    for (const auto& word : given)
        if (std::find (labelWords.begin(), labelWords.end(), word) == labelWords.end())
            return false;
    return ! given.empty();
}

// The one choice the test picks: none if it picks none, and a usage error
// listing them if it picks several.
template <typename Test>
std::optional<int> onlyChoiceWhere (const std::vector<std::string>& texts, Test picks, const std::string& option,
                                    const std::string& given)
{
    std::vector<int> candidates;
    for (size_t i = 0; i < texts.size(); ++i)
        if (picks (normaliseChoiceText (texts[i])))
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

int fixedInterval (long semitones, const std::string& option, const std::string& given)
{
    for (int choice = pitchchoice::unison; choice < pitchchoice::count; ++choice)
        if (pitchchoice::semitonesFor (choice) == semitones)
            return choice;
    throw usageError ("--" + option + ": " + given + " semitones is past the widest interval, "
                      + std::to_string (pitchchoice::widestInterval) + " semitones either way");
}

// A harmony is named by the words of its label or its degree spelled out:
// "3rd", "third harmony". A degree names its row whole, so "3r" names none.
std::vector<std::string> harmonyWords (const std::string& label)
{
    auto words = wordsOf (label);
    words.push_back (degreeNames[label[0] - '0']);
    return words;
}

// "Pitch": semitones or an interval's common name, then the harmony rows.
int pitchChoice (const std::string& wanted, const std::string& option, const std::string& given)
{
    if (const auto semitones = wholeNumber (wanted, true))
        return fixedInterval (*semitones, option, given);
    for (const auto& interval : intervalNames)
        if (wanted == interval.name)
            return fixedInterval (interval.semitones, option, given);

    const auto texts = choiceTextsOf (PitchIndex);
    const std::vector<std::string> harmonies (texts.begin(), texts.begin() + pitchchoice::harmonyRows);
    if (const auto exact = exactText (harmonies, wanted))
        return *exact;
    const auto byWords = [&wanted] (const std::string& label) { return wordsAllIn (wanted, harmonyWords (label)); };
    if (const auto row = onlyChoiceWhere (harmonies, byWords, option, given))
        return *row;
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

    const auto texts = choiceTextsOf (KeyIndex);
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
    const auto texts = choiceTextsOf (KeyIndex);
    if (const auto exact = exactText (texts, wanted))
        return *exact;
    if (const auto byNote = keyByNote (wanted))
        return *byNote;
    if (const auto index = listIndex (wanted, (int) texts.size()))
        return *index;
    throw noSuchChoice (KeyIndex, option, given);
}

// The normalised text with each synonym replaced by its label's word; as it
// was where it holds none, so that hyphens and slashes still match.
std::string inLabelWords (int parameterIndex, const std::string& wanted)
{
    std::string text;
    bool replaced = false;
    for (auto word : wordsOf (wanted))
    {
        for (const auto& synonym : choiceSynonyms)
            if (synonym.parameterIndex == parameterIndex && word == synonym.word)
            {
                word = synonym.labelWord;
                replaced = true;
            }
        text += (text.empty() ? "" : " ") + word;
    }
    return replaced ? text : wanted;
}

// The others: the text, the index, or words (or their synonyms) or a start
// that pick one.
int otherChoice (int parameterIndex, const std::string& normalised, const std::string& option, const std::string& given)
{
    const auto texts = choiceTextsOf (parameterIndex);
    const std::string wanted = inLabelWords (parameterIndex, normalised);
    if (const auto exact = exactText (texts, wanted))
        return *exact;
    if (const auto index = listIndex (wanted, (int) texts.size()))
        return *index;
    const auto named = [&wanted] (const std::string& label)
    { return (! wanted.empty() && label.compare (0, wanted.size(), wanted) == 0) || wordsAllIn (wanted, wordsOf (label)); };
    if (const auto choice = onlyChoiceWhere (texts, named, option, given))
        return *choice;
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
    const auto texts = choiceTextsOf (parameterIndex);
    if (parameterIndex == PitchIndex)
        return "give semitones (7, +7, -5; -" + std::to_string (pitchchoice::widestInterval) + " .. +"
               + std::to_string (pitchchoice::widestInterval) + "; unison, octave, \"octave down\") or a harmony by its degree "
               "(3rd, third, \"3rd harmony\") or label (" + quoted (texts, { 0, pitchchoice::harmonyRows - 1 }, " .. ") + ")";
    if (parameterIndex == KeyIndex)
        return "give a key by name (G, Em, F#, Gb, F#m; sharps or flats), its label (" + quoted (texts, { 0, 1 }, ", ")
               + " ...) or its index 0.." + std::to_string (texts.size() - 1);
    std::vector<std::string> synonyms;
    for (const auto& synonym : choiceSynonyms)
        if (synonym.parameterIndex == parameterIndex)
            synonyms.push_back (synonym.word);
    return "give " + quoted (texts, allOf (texts), " or ") + ", words or a start that pick one"
           + (synonyms.empty() ? "" : " (also " + listText (synonyms) + ")") + ", or its index 0.."
           + std::to_string (texts.size() - 1);
}

bool namesKeyInFlats (const std::string& given)
{
    const std::string wanted = normaliseChoiceText (given);
    size_t length = 0;
    return keyByNote (wanted) && pitchClassOf (wanted, length) && wanted.find ('b', 1) < length;
}

std::string keyLabelInFlats (int keyChoice)
{
    static const std::string letters = "CDEFGAB";
    std::string label;
    for (const char c : choiceTextsOf (KeyIndex)[(size_t) keyChoice])
    {
        if (c != '#')
        {
            label += c;
            continue;
        }
        // A sharp is the next letter's flat: A# = Bb.
        label.back() = letters[(letters.find (label.back()) + 1) % letters.size()];
        label += 'b';
    }
    return label;
}

int keyTonic (int keyChoice)
{
    size_t length = 0;
    return pitchClassOf (normaliseChoiceText (choiceTextsOf (KeyIndex)[(size_t) keyChoice]), length).value_or (0);
}
