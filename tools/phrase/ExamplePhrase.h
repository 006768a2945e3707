#pragma once

#include <vector>

struct PhraseNote
{
    int midiNote = 60;
    double seconds = 0.4;
};

// C4 up the C major scale to C5: every scale degree once, so a diatonic
// harmony shows each of its intervals.
std::vector<PhraseNote> examplePhraseNotes();

double noteFrequency (double midiNote);

// A sung-like tone: decaying harmonics, a 5.5 Hz vibrato of a quarter
// semitone, short glides between the notes and a soft start and end.
std::vector<float> synthesisePhrase (const std::vector<PhraseNote>& notes, double sampleRate);
