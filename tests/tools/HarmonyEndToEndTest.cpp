// The harmoniser as a user hears it: the example phrase through the renderer
// in diatonic harmony, each note measured on the output file.

#include "PitchMeasure.h"
#include "TestAudio.h"
#include "ToolRunner.h"

#include "phrase/ExamplePhrase.h"
#include "render/PitchPlot.h"

#include "engine/VoiceLatency.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
constexpr double sampleRate = 44100.0;
const size_t voiceDelay = static_cast<size_t> (voiceLatency (sampleRate));
// Measured away from the glides and the detector's catching up.
constexpr double settleSeconds = 0.12;
constexpr double releaseSeconds = 0.03;

// A diatonic interval in C major: two scale steps up for a third, four for
// a fifth, whatever their size.
int stepsAboveInCMajor (int note, int steps)
{
    const int scale[] = { 0, 2, 4, 5, 7, 9, 11 };
    const int* degree = std::find (std::begin (scale), std::end (scale), note % 12);
    const int index = (int) (degree - std::begin (scale));
    const int up = scale[(index + steps) % 7] + (index + steps >= 7 ? 12 : 0);
    return note - note % 12 + up;
}

int thirdAboveInCMajor (int note)
{
    return stepsAboveInCMajor (note, 2);
}

// Where each note of the phrase is measured, in input frames, away from the
// glides and the detector's catching up.
struct NoteStretch
{
    PhraseNote note;
    size_t begin, end;
};

std::vector<NoteStretch> noteStretches()
{
    std::vector<NoteStretch> stretches;
    double start = 0.0;
    for (const auto& note : examplePhraseNotes())
    {
        stretches.push_back ({ note, (size_t) ((start + settleSeconds) * sampleRate),
                               (size_t) ((start + note.seconds - releaseSeconds) * sampleRate) });
        start += note.seconds;
    }
    return stretches;
}

// In the host's timing, in which the voice arrives voiceDelay late.
WavAudio renderPhrase (const ScratchFolder& folder, std::vector<std::string> options, const std::string& output)
{
    options.push_back ("--host-timing");
    options.push_back (folder.path ("phrase.wav"));
    options.push_back (folder.path (output));
    const auto result = runProgram (QUINTALOOM_RENDER, options);
    EXPECT_EQ (result.exitCode, 0) << result.standardError;
    return readOutput (folder.path (output));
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
    const auto phrase = writePhrase (folder);
    const auto output = renderPhrase (folder, { "--pitch", "3rd Harmony +3/+4", "--key", "C  / Am", "--blend", "1" }, "third.wav");
    ASSERT_EQ (output.channels.size(), 1u);

    for (const auto& [note, begin, end] : noteStretches())
    {
        const double sung = midiNoteOf (medianFrequency (phrase.channels[0], begin, end, sampleRate));
        const double heard = midiNoteOf (medianFrequency (output.channels[0], begin + voiceDelay, end + voiceDelay, sampleRate));
        EXPECT_NEAR (sung, note.midiNote, 0.2) << "input note " << note.midiNote;
        EXPECT_NEAR (heard, thirdAboveInCMajor (note.midiNote), 0.3) << "input note " << note.midiNote;
    }
}

// A third for the verse, a fifth for the chorus: a --change reaches the
// plug-in before the block holding its time, as from a host. Up to that
// block the output is the render without the change, to the bit, and within
// it departs from it; every note after it is heard at the new setting.
TEST (HarmonyEndToEnd, ChangesTakeEffectFromTheBlockHoldingTheirTime)
{
    ScratchFolder folder;
    writePhrase (folder);
    // Between the stretches measured of F4 and G4, with time for the voice
    // to settle before G4's.
    constexpr double changeSeconds = 1.65;
    constexpr size_t blockSize = 512;
    const size_t changeBlock = (size_t) (changeSeconds * sampleRate) / blockSize * blockSize;
    const std::vector<std::string> third = { "--pitch", "3rd", "--key", "C", "--blend", "1" };

    const auto without = renderPhrase (folder, third, "without.wav");

    // The fifth named, named after another at the same time, or in a state.
    const std::vector<std::string> fifthChanges[] = {
        { "--change", "1.65:pitch=5th" },
        { "--change", "1.65:pitch=-5", "--change=1.65:pitch=5th" },
        { "--change", "1.65:state=1,0.5,0.1" },
    };
    for (const auto& changes : fifthChanges)
    {
        SCOPED_TRACE (changes.back());
        auto options = third;
        options.insert (options.end(), changes.begin(), changes.end());
        const auto with = renderPhrase (folder, options, "with.wav");

        const auto& samples = with.channels[0];
        const auto departure = (size_t) (std::mismatch (samples.begin(), samples.end(), without.channels[0].begin()).first - samples.begin());
        EXPECT_GE (departure, changeBlock);
        EXPECT_LT (departure, changeBlock + blockSize);
        for (const auto& [note, begin, end] : noteStretches())
        {
            const int steps = end + voiceDelay <= changeBlock ? 2 : 4;
            const double heard = midiNoteOf (medianFrequency (samples, begin + voiceDelay, end + voiceDelay, sampleRate));
            EXPECT_NEAR (heard, stepsAboveInCMajor (note.midiNote, steps), 0.3) << "input note " << note.midiNote;
        }
    }
}

// The picture of the same render: each sung note's trace on its own row,
// each voice's trace, in its own colour, on the row a diatonic third or
// fifth up.
TEST (HarmonyEndToEnd, PlotShowsEachNoteAndEachVoiceOnTheirRows)
{
    ScratchFolder folder;
    writePhrase (folder);
    struct Case
    {
        const char* pitches;
        std::vector<int> steps; // each voice's, in scale steps up
    };
    const Case cases[] = { { "3rd", { 2 } }, { "3rd,5th", { 2, 4 } } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pitches);
        const auto result = runProgram (QUINTALOOM_RENDER, { "--pitch", c.pitches, "--key", "C", "--blend", "1", "--plot",
                                                             folder.path ("plot.png"), folder.path ("phrase.wav"), folder.path ("out.wav") });
        ASSERT_EQ (result.exitCode, 0) << result.standardError;

        const auto picture = juce::ImageFileFormat::loadFrom (juce::File (folder.path ("plot.png")));
        ASSERT_TRUE (picture.isValid());
        EXPECT_EQ (picture.getWidth(), PlotGeometry::width);
        EXPECT_EQ (picture.getHeight(), PlotGeometry::height);

        // The sung notes run from C4 to C5, the highest voice up from there;
        // two rows of room either side.
        PlotGeometry geometry;
        geometry.seconds = (double) readOutput (folder.path ("out.wav")).frames() / sampleRate;
        geometry.lowestNote = 60 - 2;
        geometry.highestNote = stepsAboveInCMajor (72, c.steps.back()) + 2;
        double start = 0.0;
        for (const auto& note : examplePhraseNotes())
        {
            SCOPED_TRACE (note.midiNote);
            const float x = geometry.xFor (start + 0.6 * note.seconds);
            start += note.seconds;
            EXPECT_NEAR (traceHeightAt (picture, x, inputTraceColour), geometry.yFor (note.midiNote), geometry.rowHeight() / 2);
            for (size_t v = 0; v < c.steps.size(); ++v)
                EXPECT_NEAR (traceHeightAt (picture, x, voiceTraceColour (v)), geometry.yFor (stepsAboveInCMajor (note.midiNote, c.steps[v])),
                             geometry.rowHeight() / 2);
        }
    }
}
