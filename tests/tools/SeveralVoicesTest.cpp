// --pitch with a list: one voice per value on the same take, mixed.

#include "PitchMeasure.h"
#include "TestAudio.h"
#include "ToolRunner.h"

#include "phrase/ExamplePhrase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
constexpr double sampleRate = 44100.0;

struct SeveralVoices : ::testing::Test
{
    void SetUp() override
    {
        WavAudio tone;
        tone.channels.push_back (synthesisePhrase ({ { 60, 1.2 } }, sampleRate));
        writeInput (folder.path ("c4.wav"), tone);
        writeInput (folder.path ("phrase.wav"), phraseAudio (1, sampleRate, 0.6));
    }

    RunResult run (std::vector<std::string> options, const std::string& input, const std::string& output)
    {
        options.insert (options.end(), { folder.path (input), folder.path (output) });
        return runProgram (QUINTALOOM_RENDER, options);
    }

    WavAudio rendered (const std::vector<std::string>& options, const std::string& input, const std::string& output)
    {
        const auto result = run (options, input, output);
        EXPECT_EQ (result.exitCode, 0) << result.standardError;
        return readOutput (folder.path (output));
    }

    ScratchFolder folder;
};

std::vector<std::string> with (std::vector<std::string> options, const std::vector<std::string>& more)
{
    options.insert (options.end(), more.begin(), more.end());
    return options;
}
} // namespace

// A sung C4 with the voices alone (Blend 1): each voice's note sounds in the
// mix, about as strongly as the others, and the sung note is gone.
TEST_F (SeveralVoices, EachVoiceSoundsAtItsInterval)
{
    struct Case
    {
        std::vector<std::string> options;
        std::vector<int> notes;
    };
    const Case cases[] = {
        { { "--pitch", "3,7" }, { 63, 67 } },
        { { "--pitch", "3rd,5th", "--key", "C" }, { 64, 67 } },
        { { "--pitch", "3rd, 6th", "--key", "Cm" }, { 63, 68 } },
        { { "--pitch", "-5,octave" }, { 55, 72 } },
        { { "--pitch", "3rd,5th,octave", "--key", "C", "--align" }, { 64, 67, 72 } },
    };
    const size_t begin = 13230, end = 48510;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::PrintToString (c.options));
        const auto mix = rendered (with (c.options, { "--blend", "1" }), "c4.wav", "mix.wav");
        const auto& samples = mix.channels[0];
        const double sungLevel = toneLevel (samples, begin, end, noteFrequency (60), sampleRate);
        std::vector<double> levels;
        for (const int note : c.notes)
            levels.push_back (toneLevel (samples, begin, end, noteFrequency (note), sampleRate));
        const auto [quietest, loudest] = std::minmax_element (levels.begin(), levels.end());
        EXPECT_GT (*quietest, 10.0 * sungLevel);
        EXPECT_GT (*quietest, 0.5 * *loudest);
    }
}

// Each voice's output, dry part included, counts 1/voices: the dry signal
// keeps its Blend share and the voices split the wet share equally, so the
// mix is the mean of the renders of each voice alone, with the same options,
// changes and alignment.
TEST_F (SeveralVoices, TheMixIsTheMeanOfEachVoiceAlone)
{
    struct Case
    {
        std::vector<std::string> pitches;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        { { "3", "7" }, { "--blend", "0.5" } },
        { { "3rd", "5th", "octave" }, { "--key", "C", "--blend", "0.67" } },
        { { "7", "-5" }, { "--align", "--blend", "0.5" } }, // up and down: each voice drops its own delay
        { { "3", "7" }, { "--blend", "0.5", "--change", "0.2:blend=1", "--change", "0.3:key=G" } },
        { { "3", "7" }, { "--same-length", "--block-size", "100" } },
    };
    for (const auto& c : cases)
    {
        std::string list;
        for (const auto& pitch : c.pitches)
            list += (list.empty() ? "" : ",") + pitch;
        SCOPED_TRACE (list + " " + ::testing::PrintToString (c.options));

        const auto mix = rendered (with (c.options, { "--pitch", list }), "phrase.wav", "mix.wav");
        std::vector<WavAudio> alone;
        for (const auto& pitch : c.pitches)
            alone.push_back (rendered (with (c.options, { "--pitch", pitch }), "phrase.wav", "alone.wav"));

        WavAudio mean = alone.front();
        for (size_t k = 0; k < mean.frames(); ++k)
        {
            double sum = 0.0;
            for (const auto& voice : alone)
                sum += voice.channels[0][k];
            mean.channels[0][k] = (float) (sum / (double) alone.size());
        }
        ASSERT_EQ (mix.frames(), mean.frames());
        expectSameSamples (mix, mean, mean.frames(), 1e-6f);
    }
}

// Past full scale the output says by how much, what it does to the file and
// the --gain that keeps it within; rendered with that gain, nothing is said.
TEST_F (SeveralVoices, AClippedMixIsReported)
{
    WavAudio loud = phraseAudio (1, sampleRate, 0.6);
    auto& samples = loud.channels[0];
    const float peak = std::abs (*std::max_element (samples.begin(), samples.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); }));
    for (auto& sample : samples)
        sample *= 1.5f / peak; // 3.5 dB over full scale
    writeInput (folder.path ("loud.wav"), loud);

    struct Case
    {
        const char* input;
        std::vector<std::string> options;
        const char* warning; // empty: none
    };
    const Case cases[] = {
        // Blend 0 gives the input back, so the output peaks where it does.
        { "loud.wav", { "--blend", "0", "--bits", "16" }, "warning: the output peaks 3.6 dB above full scale: the 16-bit file is clipped there; "
                                          "render it with --gain -3.6 or lower\n" },
        { "loud.wav", { "--blend", "0" }, "warning: the output peaks 3.6 dB above full scale: the floating-point file keeps it, but it clips "
                          "wherever it is played or converted to integer; render it with --gain -3.6 or lower\n" },
        { "loud.wav", { "--blend", "0", "--bits", "16", "--gain", "-2" }, "warning: the output peaks 1.6 dB above full scale: the 16-bit file is "
                                                          "clipped there; render it with --gain -3.6 or lower\n" },
        { "loud.wav", { "--blend", "0", "--bits", "16", "--gain", "-3.6" }, "" },
        { "phrase.wav", { "--blend", "1", "--pitch", "3,7,12" }, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::PrintToString (c.options));
        const auto result = run (with (c.options, { "--quiet" }), c.input, "out.wav");
        EXPECT_EQ (result.exitCode, 0);
        EXPECT_EQ (result.standardError, std::string (*c.warning != '\0' ? "quintaloom-render: " : "") + c.warning);
    }
}

// --gain is the output's level: the harmony and the dry part it is mixed
// with come out scaled alike, by the decibels given.
TEST_F (SeveralVoices, GainScalesTheWholeOutput)
{
    const std::vector<std::string> options = { "--pitch", "3,7", "--blend", "0.6", "--quiet" };
    const auto unscaled = rendered (options, "phrase.wav", "unscaled.wav");
    for (const double decibels : { -6.0, 4.5 })
    {
        SCOPED_TRACE (decibels);
        WavAudio expected = unscaled;
        for (auto& sample : expected.channels[0])
            sample *= (float) std::pow (10.0, decibels / 20.0);
        const auto scaled = rendered (with (options, { "--gain", std::to_string (decibels) + "dB" }), "phrase.wav", "scaled.wav");
        ASSERT_EQ (scaled.frames(), expected.frames());
        expectSameSamples (scaled, expected, expected.frames(), 1e-6f);
    }
}
