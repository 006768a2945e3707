#include "ChoiceLists.h"

namespace
{
const char* const pitchTexts[] = {
    "2nd Harmony +2/+1", "3rd Harmony +3/+4", "4th Harmony +4/+5", "5th Harmony +6/+7",
    "6th Harmony +8/+9", "7th Harmony +10/+11", "0", "+1", "+2", "+3", "+4", "+5", "+6",
    "+7", "+8", "+9", "+10", "+11", "+12", "-1", "-2", "-3", "-4", "-5", "-6", "-7", "-8",
    "-9", "-10", "-11", "-12", nullptr
};

// Single-letter note names carry two blanks so that all twelve keys align.
const char* const keyTexts[] = {
    "C  / Am", "C# / A#m", "D  / Bm", "D# / Cm", "E  / C#m", "F  / Dm",
    "F# / D#m", "G  / Em", "G# / Fm", "A  / F#m", "A# / Gm", "B  / G#m", nullptr
};

const char* const transientTexts[] = { "Transient Fix Off", "Transient Fix On", nullptr };
const char* const monoStereoTexts[] = { "Mono", "Stereo", nullptr };
const char* const detectTexts[] = { "Tuner Display", "No Display", nullptr };
const char* const functionTexts[] = { "Normal Mode", "Keyboard-Modu Mode", "Keyboard-Force Mode", nullptr };

const char* const* const allTexts[ChoiceLists::listCount] = {
    pitchTexts, keyTexts, transientTexts, monoStereoTexts, detectTexts, functionTexts
};
} // namespace

void ChoiceLists::fillChoiceLists()
{
    for (int list = 0; list < listCount; ++list)
    {
        clearChoices (list);
        for (const char* const* text = allTexts[list]; *text != nullptr; ++text)
            addChoice (list, *text);
    }
}

void ChoiceLists::addChoice (int list, const char* text)
{
    auto& entries = lists[list];
    entries.push_back ({ text, (int) entries.size() });
}

void ChoiceLists::clearChoices (int list)
{
    lists[list].clear();
}
