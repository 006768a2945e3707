/*
 * Builds and checks audio for the renderer tests. phraseAudio synthesises a two-note phrase on
 * each channel. writeInput and readOutput wrap the WAV writer and reader so that a failure fails
 * the calling test. expectSameSamples compares channels frame by frame within a tolerance.
 */
#include "TestAudio.h"

#include "phrase/ExamplePhrase.h"

#include <gtest/gtest.h>

WavAudio phraseAudio (int channels, double sampleRate, double seconds)
{
    WavAudio audio;
    audio.sampleRate = sampleRate;
    for (int ch = 0; ch < channels; ++ch)
    {
        // Each channel starts five notes above the one before it, beginning at 57, so channel 1
        // starts at 62. Its second note is two above its first, and each note lasts half of
        // `seconds`.
        const int first = 57 + 5 * ch;
        auto samples = synthesisePhrase ({ { first, seconds / 2 }, { first + 2, seconds / 2 } }, sampleRate);
        audio.channels.push_back (std::move (samples));
    }
    return audio;
}

void writeInput (const std::string& path, const WavAudio& audio)
{
    ASSERT_TRUE (writeFloatWav (path, audio)) << path;
}

WavAudio readOutput (const std::string& path)
{
    const auto audio = readWav (path);
    EXPECT_TRUE (audio.has_value()) << "cannot read " << path;
    // A failed read marks the test failed and still returns an empty WavAudio, so the caller
    // always gets a value.
    return audio.value_or (WavAudio {});
}

void expectSameSamples (const WavAudio& actual, const WavAudio& expected, size_t frames, float tolerance)
{
    // These ASSERTs return from this helper only, not from the calling test.
    ASSERT_EQ (actual.channels.size(), expected.channels.size());
    ASSERT_GE (actual.frames(), frames);
    ASSERT_GE (expected.frames(), frames);
    for (size_t ch = 0; ch < expected.channels.size(); ++ch)
    {
        // Every differing frame is counted rather than stopping at the first, so the message tells
        // how many frames differ in each channel.
        size_t differing = 0;
        for (size_t k = 0; k < frames; ++k)
            if (std::abs (actual.channels[ch][k] - expected.channels[ch][k]) > tolerance)
                ++differing;
        EXPECT_EQ (differing, 0u) << "channel " << ch << " differs in " << differing << " of " << frames << " frames";
    }
}
