#pragma once

#include "PluginParameter.h"

#include <array>
#include <cstddef>

// Parameter indices, the same in the setter, the editor and the state blob.
enum ParameterIndex : int
{
    BlendIndex = 0,
    DetuneIndex,
    PitchIndex,
    KeyIndex,
    TransientModeIndex,
    MonoStereoIndex,
    DetectModeIndex,
    FunctionModeIndex,
    FormantsIndex
};

// How far a change of the parameter reaches: only into the mix, into a
// re-application of the parameters at whatever depth is pending, or into a
// retune of the voices.
enum class ChangeReach : int
{
    Mix,
    Reapply,
    Retune
};

// A parameter's texts when it is a choice; the list's size fixes its maximum.
struct ChoiceTexts
{
    const char* const* texts = nullptr;
    int count = 0;
};

// Everything that makes one parameter what it is.
struct ParameterRow
{
    const char* name;
    ParameterKind kind;
    double minimum;
    double maximum; // continuous parameters only
    double defaultValue;
    int choiceList; // 0 for continuous parameters
    ChoiceTexts choices;
    ChangeReach reach;
    DisplayUnit unit; // continuous parameters only
};

// "Pitch": the harmony rows come first, then the fixed intervals 0, +1 .. +12
// and -1 .. -12 semitones.
namespace pitchchoice
{
constexpr int harmonyRows = 6;
constexpr int unison = harmonyRows;
constexpr int widestInterval = 12;
constexpr int count = harmonyRows + 1 + 2 * widestInterval;

constexpr bool isHarmony (int choice) { return choice < unison; }

// Semitones of a fixed-interval choice; 0 for a harmony row.
constexpr int semitonesFor (int choice)
{
    if (isHarmony (choice))
        return 0;
    const int up = choice - unison;
    return up <= widestInterval ? up : widestInterval - up;
}
} // namespace pitchchoice

namespace choicetexts
{
inline constexpr const char* pitch[] = {
    "2nd Harmony +2/+1", "3rd Harmony +3/+4", "4th Harmony +4/+5", "5th Harmony +6/+7",
    "6th Harmony +8/+9", "7th Harmony +10/+11", "0", "+1", "+2", "+3", "+4", "+5", "+6",
    "+7", "+8", "+9", "+10", "+11", "+12", "-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8",
    "-9", "-10", "-11", "-12"
};
static_assert (std::size (pitch) == pitchchoice::count);

// Single-letter note names carry two blanks so that all twelve keys align.
inline constexpr const char* key[] = {
    "C  / Am", "C# / A#m", "D  / Bm", "D# / Cm", "E  / C#m", "F  / Dm",
    "F# / D#m", "G  / Em", "G# / Fm", "A  / F#m", "A# / Gm", "B  / G#m"
};
inline constexpr const char* transientMode[] = { "Transient Fix Off", "Transient Fix On" };
inline constexpr const char* monoStereo[] = { "Mono", "Stereo" };
inline constexpr const char* detectMode[] = { "Tuner Display", "No Display" };
inline constexpr const char* functionMode[] = { "Normal Mode", "Keyboard-Modu Mode", "Keyboard-Force Mode" };
inline constexpr const char* formants[] = { "Formants Shifted", "Formants Kept" };

template <size_t N>
constexpr ChoiceTexts of (const char* const (&texts)[N])
{
    return { texts, static_cast<int> (N) };
}
} // namespace choicetexts

constexpr int parameterCount = 9;

// The parameters every build since the first has: a state blob of exactly
// this many fields comes from a build without "Formants".
constexpr int firstBuildParameterCount = FormantsIndex;

// "Formants": 0 resamples the whole spectrum with the pitch, 1 keeps the
// input's spectral envelope where it was.
namespace formantschoice
{
constexpr int shifted = 0;
constexpr int kept = 1;
} // namespace formantschoice

// The nine parameters in index order.
inline constexpr std::array<ParameterRow, parameterCount> parameterTable { {
    { "Blend", ParameterKind::Continuous, 0.0, 1.0, 0.5, 0, {}, ChangeReach::Mix, { 100.0, "% wet", false } },
    { "Detune", ParameterKind::Continuous, -1.0, 1.0, 0.0, 0, {}, ChangeReach::Reapply, { 100.0, "cents", true } },
    { "Pitch", ParameterKind::Choice, 0.0, 0.0, 1.0, 0, choicetexts::of (choicetexts::pitch), ChangeReach::Retune, {} },
    { "Key", ParameterKind::Choice, 0.0, 0.0, 0.0, 1, choicetexts::of (choicetexts::key), ChangeReach::Retune, {} },
    { "Transient Mode", ParameterKind::Choice, 0.0, 0.0, 1.0, 2, choicetexts::of (choicetexts::transientMode), ChangeReach::Retune, {} },
    { "MonoStereo", ParameterKind::Choice, 0.0, 0.0, 0.0, 3, choicetexts::of (choicetexts::monoStereo), ChangeReach::Retune, {} },
    { "Detect Mode", ParameterKind::Choice, 0.0, 0.0, 0.0, 4, choicetexts::of (choicetexts::detectMode), ChangeReach::Retune, {} },
    { "Function Mode", ParameterKind::Choice, 0.0, 0.0, 0.0, 5, choicetexts::of (choicetexts::functionMode), ChangeReach::Retune, {} },
    { "Formants", ParameterKind::Choice, 0.0, 0.0, 0.0, 6, choicetexts::of (choicetexts::formants), ChangeReach::Retune, {} },
} };
