// Outputs past the 4 GiB a WAV file can hold: the choice of RF64, made from
// the input's stated length, and the header the renderer writes itself.

#include "render/OutputFormats.h"
#include "wav/FloatWav.h"

#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
int64_t framesOf (double hours, double sampleRate)
{
    return (int64_t) (hours * 3600.0 * sampleRate);
}

uint64_t littleEndian64 (const std::string& bytes, size_t at)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | (unsigned char) bytes[at + (size_t) i];
    return value;
}
} // namespace

TEST (LongOutputs, Rf64WhereTheStatedLengthCouldPassFourGiB)
{
    const auto& wav = outputFormatNamed ("wav");
    const SampleDepth float32 { 32, true }, pcm24 { 24, false }, pcm16 { 16, false };
    const int64_t justFitting = (0xFFFFFFFFll - 4096) / 2; // mono 16-bit frames, plain WAV at its limit
    struct Case
    {
        const char* what;
        const OutputFormat& format;
        SampleDepth depth;
        int channels;
        double sampleRate;
        int64_t statedFrames;
        bool rf64;
    };
    const Case cases[] = {
        { "3.5 h of stereo floating point at 48 kHz (4.8 GB)", wav, float32, 2, 48000.0, framesOf (3.5, 48000.0), true },
        { "3.5 h of stereo 24-bit at 44.1 kHz (3.3 GB)", wav, pcm24, 2, 44100.0, framesOf (3.5, 44100.0), false },
        { "the 4.8 GB as FLAC, which has no such limit", outputFormatNamed ("flac"), float32, 2, 48000.0, framesOf (3.5, 48000.0), false },
        { "mono 16-bit one second short of 4 GiB, before the tail", wav, pcm16, 1, 44100.0, justFitting - 44100, true },
        { "mono 16-bit well within", wav, pcm16, 1, 44100.0, justFitting / 2, false },
        { "a stated length of 2^62 frames", wav, pcm16, 2, 44100.0, 1ll << 62, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (needsRf64 (c.format, c.depth, c.channels, c.sampleRate, c.statedFrames), c.rf64) << c.what;
}

// The float WAV header for an output that may pass 4 GiB: RF64 with the
// sizes in its ds64 chunk where it does, else a plain WAV of the same
// length that any reader takes.
TEST (LongOutputs, TheLongFloatHeaderIsRf64OnlyPastFourGiB)
{
    const uint64_t hours = (uint64_t) framesOf (3.5, 48000.0);
    const std::string rf64 = longFloatWavHeader (2, 48000.0, hours);
    EXPECT_EQ (rf64.substr (0, 16), std::string ("RF64\xFF\xFF\xFF\xFFWAVEds64", 16));
    EXPECT_EQ (littleEndian64 (rf64, 20), rf64.size() - 8 + hours * 8); // the RIFF size
    EXPECT_EQ (littleEndian64 (rf64, 28), hours * 8); // the data's
    EXPECT_EQ (littleEndian64 (rf64, 36), hours); // the frames
    EXPECT_EQ (rf64.substr (rf64.size() - 8), std::string ("data\xFF\xFF\xFF\xFF", 8));

    const float samples[] = { 0.25f, -0.5f, 0.75f, -1.0f };
    const std::string fitting = longFloatWavHeader (2, 48000.0, 2);
    ASSERT_EQ (fitting.size(), rf64.size());
    const ScratchFolder folder;
    writeText (folder.path ("fitting.wav"), fitting + std::string (reinterpret_cast<const char*> (samples), sizeof (samples)));
    const auto read = readWav (folder.path ("fitting.wav"));
    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (read->channels, (std::vector<std::vector<float>> { { 0.25f, 0.75f }, { -0.5f, -1.0f } }));
}
