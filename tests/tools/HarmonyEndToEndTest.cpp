// The harmoniser as a user hears it: the example phrase through the renderer
// in diatonic harmony, each note measured on the output file.

#include "PitchMeasure.h"
#include "TestAudio.h"
#include "ToolRunner.h"

#include "phrase/ExamplePhrase.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 44100.0;
// The voice's output runs about 1100 samples behind its input.
constexpr size_t voiceDelay = 1100;
// Measured away from the glides and the detector's catching up.
constexpr double settleSeconds = 0.12;
constexpr double releaseSeconds = 0.03;

// A diatonic third in C major: two scale steps up, whatever their size.
int thirdAboveInCMajor (int note)
{
    const int scale[] = { 0, 2, 4, 5, 7, 9, 11 };
    const int* degree = std::find (std::begin (scale), std::end (scale), note % 12);
    const int index = (int) (degree - std::begin (scale));
    const int up = scale[(index + 2) % 7] + (index + 2 >= 7 ? 12 : 0);
    return note - note % 12 + up;
}
} // namespace

TEST (HarmonyEndToEnd, ThirdHarmonyInCMajorPutsEachNoteADiatonicThirdUp)
{
    ScratchFolder folder;
    const auto notes = examplePhraseNotes();
    WavAudio phrase;
    phrase.sampleRate = sampleRate;
    phrase.channels.push_back (synthesisePhrase (notes, sampleRate));
    writeInput (folder.path ("phrase.wav"), phrase);

    const auto result = runProgram (QUINTALOOM_RENDER, { "--pitch", "3rd Harmony +3/+4", "--key", "C  / Am", "--blend", "1",
                                                         folder.path ("phrase.wav"), folder.path ("third.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.standardError;
    const auto output = readOutput (folder.path ("third.wav"));
    ASSERT_EQ (output.channels.size(), 1u);

    double start = 0.0;
    for (const auto& note : notes)
    {
        const size_t begin = (size_t) ((start + settleSeconds) * sampleRate) + voiceDelay;
        const size_t end = (size_t) ((start + note.seconds - releaseSeconds) * sampleRate) + voiceDelay;
        start += note.seconds;

        const double sung = midiNoteOf (medianFrequency (phrase.channels[0], begin - voiceDelay, end - voiceDelay, sampleRate));
        const double heard = midiNoteOf (medianFrequency (output.channels[0], begin, end, sampleRate));
        EXPECT_NEAR (sung, note.midiNote, 0.2) << "input note " << note.midiNote;
        EXPECT_NEAR (heard, thirdAboveInCMajor (note.midiNote), 0.3) << "input note " << note.midiNote;
    }
}
