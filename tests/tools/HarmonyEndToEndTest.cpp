// The harmoniser as a user hears it: the example phrase through the renderer
// in diatonic harmony, each note measured on the output file.

#include "PitchMeasure.h"
#include "TestAudio.h"
#include "ToolRunner.h"

#include "phrase/ExamplePhrase.h"
#include "render/PitchPlot.h"

#include "engine/VoiceLatency.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 44100.0;
const size_t voiceDelay = static_cast<size_t> (voiceLatency (sampleRate));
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

WavAudio writePhrase (const ScratchFolder& folder)
{
    WavAudio phrase;
    phrase.sampleRate = sampleRate;
    phrase.channels.push_back (synthesisePhrase (examplePhraseNotes(), sampleRate));
    writeInput (folder.path ("phrase.wav"), phrase);
    return phrase;
}

// Where the picture shows a trace in `colour` in the columns around `x`:
// the mean height of its pixels, or -1 if none is there.
float traceHeightAt (const juce::Image& picture, float x, juce::Colour colour)
{
    float sum = 0.0f;
    int count = 0;
    for (int column = (int) x - 3; column <= (int) x + 3; ++column)
        for (int y = PlotGeometry::top; y < PlotGeometry::height - PlotGeometry::bottom; ++y)
        {
            const auto pixel = picture.getPixelAt (column, y);
            const int distance = std::abs (pixel.getRed() - colour.getRed()) + std::abs (pixel.getGreen() - colour.getGreen())
                                 + std::abs (pixel.getBlue() - colour.getBlue());
            if (distance < 60)
            {
                sum += (float) y;
                ++count;
            }
        }
    return count > 0 ? sum / (float) count : -1.0f;
}
} // namespace

TEST (HarmonyEndToEnd, ThirdHarmonyInCMajorPutsEachNoteADiatonicThirdUp)
{
    ScratchFolder folder;
    const auto notes = examplePhraseNotes();
    const auto phrase = writePhrase (folder);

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

// The picture of the same render: each sung note's trace on its own row,
// the output's trace on the row a diatonic third up.
TEST (HarmonyEndToEnd, PlotShowsEachNoteAndItsThirdOnTheirRows)
{
    ScratchFolder folder;
    writePhrase (folder);
    const auto result = runProgram (QUINTALOOM_RENDER, { "--pitch", "3rd", "--key", "C", "--blend", "1", "--plot", folder.path ("third.png"),
                                                         folder.path ("phrase.wav"), folder.path ("third.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.standardError;

    const auto picture = juce::ImageFileFormat::loadFrom (juce::File (folder.path ("third.png")));
    ASSERT_TRUE (picture.isValid());
    EXPECT_EQ (picture.getWidth(), PlotGeometry::width);
    EXPECT_EQ (picture.getHeight(), PlotGeometry::height);

    // The sung notes run from C4 to C5, their thirds up to E5; two rows of
    // room either side.
    PlotGeometry geometry;
    geometry.seconds = (double) readOutput (folder.path ("third.wav")).frames() / sampleRate;
    geometry.lowestNote = 60 - 2;
    geometry.highestNote = 76 + 2;
    double start = 0.0;
    for (const auto& note : examplePhraseNotes())
    {
        SCOPED_TRACE (note.midiNote);
        const float x = geometry.xFor (start + 0.6 * note.seconds);
        start += note.seconds;
        EXPECT_NEAR (traceHeightAt (picture, x, inputTraceColour), geometry.yFor (note.midiNote), geometry.rowHeight() / 2);
        EXPECT_NEAR (traceHeightAt (picture, x, outputTraceColour), geometry.yFor (thirdAboveInCMajor (note.midiNote)),
                     geometry.rowHeight() / 2);
    }
}
