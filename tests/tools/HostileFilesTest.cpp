// Files that lie about themselves, run through the renderer as a user would:
// each ends within a time limit in a clear message, or in a render of the
// audio that is really there with one warning, and leaves no stray file.

#include "HostileFiles.h"
#include "ToolRunner.h"
#include "wav/FloatWav.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace
{
// Generous: every case takes well under a second; the limit only turns a
// hang into a failure.
constexpr int timeLimitSeconds = 60;

RunResult render (const std::vector<std::string>& arguments)
{
    return runProgram (QUINTALOOM_RENDER, arguments, timeLimitSeconds);
}

const char* const cutShort = "holds less audio than its header states";

struct HostileCase
{
    const char* what;
    std::string bytes;
    const char* extension;
    int exitCode;
    const char* message; // the one line on standard error
    size_t renderedFrames; // the output's length when the render goes ahead: the audio there, aligned
};

std::string hugeChunkBeforeData (const char* id)
{
    return hostile::chunk (id, 0xFFFFFF00u, std::string (40, '\0'));
}

std::vector<HostileCase> hostileCases()
{
    using namespace hostile;
    const std::string square = pcm16Square (1000, 12000);
    return {
        { "FLAC claiming 2^36 samples and holding none", flacStreamInfoOnly ((1ull << 36) - 1), ".flac", 0, cutShort, 0 },
        { "AIFF-C of 0 bits (0 bytes per frame)", aiff (0, true, "", std::string (200, '\0')), ".aiff", 1, "unimplemented format", 0 },
        { "AIFF of 0 bits", aiff (0, false, "", std::string (200, '\0')), ".aiff", 1, "unimplemented format", 0 },
        { "AIFF of 64 bits", aiff (64, false, "", std::string (800, '\0')), ".aiff", 1, "unimplemented format", 0 },
        { "AIFF with a COMT chunk claiming 2 GB", aiff (16, false, std::string ("COMT\x7F\xFF\xFF\xF0\xFF\xFF", 10), square), ".aiff", 1, "cannot read", 0 },
        { "WAV with a huge bext chunk", wav ({ 1, 1, 16, 2000, square, hugeChunkBeforeData ("bext") }), ".wav", 1, "No 'data' chunk", 0 },
        { "WAV with a huge smpl chunk", wav ({ 1, 1, 16, 2000, square, hugeChunkBeforeData ("smpl") }), ".wav", 1, "No 'data' chunk", 0 },
        { "WAV with a huge inst chunk", wav ({ 1, 1, 16, 2000, square, hugeChunkBeforeData ("inst") }), ".wav", 1, "No 'data' chunk", 0 },
        { "WAV with a huge cue chunk", wav ({ 1, 1, 16, 2000, square, hugeChunkBeforeData ("cue ") }), ".wav", 1, "No 'data' chunk", 0 },
        { "44-byte WAV claiming 4 GiB of data", wav ({ 1, 1, 16, 0xFFFFFFF0u, "", "" }), ".wav", 0, cutShort, 0 },
        { "RF64 claiming 2^62 bytes", rf64 (1ull << 62, square), ".wav", 0, cutShort, 1000 },
        { "WAV cut short of its data chunk", wav ({ 1, 1, 16, 20000, square, "" }), ".wav", 0, cutShort, 1000 },
        { "WAV of 65535 channels", wav ({ 1, 65535, 16, 0, "", "" }), ".wav", 1, "cannot read", 0 },
        { "WAV of 3 channels", wav ({ 1, 3, 16, 6000, pcm16Square (3000, 100), "" }), ".wav", 1, "has 3 channels", 0 },
        { "WAV with an unknown format tag", wav ({ 0x1234, 1, 16, 2000, square, "" }), ".wav", 1, "cannot read", 0 },
        { "empty file", "", ".wav", 1, "cannot read", 0 },
    };
}

size_t countLines (const std::string& text)
{
    return (size_t) std::count (text.begin(), text.end(), '\n');
}
} // namespace

TEST (HostileFiles, EndInAClearMessageOrARenderOfWhatIsThere)
{
    for (const auto& c : hostileCases())
    {
        SCOPED_TRACE (c.what);
        const ScratchFolder folder;
        const std::string input = folder.path (std::string ("input") + c.extension);
        writeText (input, c.bytes);

        const auto result = render ({ "--quiet", input, folder.path ("out.wav") });
        EXPECT_EQ (result.exitCode, c.exitCode) << result.standardError;
        EXPECT_NE (result.standardError.find (c.message), std::string::npos) << result.standardError;
        EXPECT_EQ (countLines (result.standardError), 1u) << result.standardError;

        const auto written = folder.fileNames();
        if (c.exitCode != 0)
        {
            EXPECT_EQ (written, std::vector<std::string> { std::filesystem::path (input).filename().string() });
            continue;
        }
        EXPECT_EQ (written.size(), 2u);
        const auto output = readWav (folder.path ("out.wav"));
        ASSERT_TRUE (output.has_value());
        EXPECT_EQ (output->frames(), c.renderedFrames);
    }
}

// An MP3 states its length from its Xing header, encoder delay and padding
// left in, or without one estimates it from its size: neither is audio gone
// missing. An MP3 cut short of what its Xing header states is.
TEST (HostileFiles, Mp3LengthEstimatesAreNoShortfall)
{
    const ScratchFolder folder;
    struct Case
    {
        const char* what;
        std::vector<std::string> ffmpegOptions;
        double keptShare; // of the file's bytes
        const char* standardError;
    };
    const Case cases[] = {
        { "without a Xing header", { "-write_xing", "0" }, 1.0, "" },
        { "with a Xing header", {}, 1.0, "" },
        { "cut short of its Xing header's length", {}, 0.6, cutShort },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<std::string> arguments { "-loglevel", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=5", "-ar", "44100" };
        arguments.insert (arguments.end(), c.ffmpegOptions.begin(), c.ffmpegOptions.end());
        arguments.push_back (folder.path ("whole.mp3"));
        const auto made = runProgram ("ffmpeg", arguments);
        ASSERT_EQ (made.exitCode, 0) << made.standardError;
        const std::string bytes = readText (folder.path ("whole.mp3"));
        writeText (folder.path ("input.mp3"), bytes.substr (0, (size_t) ((double) bytes.size() * c.keptShare)));

        const auto result = render ({ "--quiet", folder.path ("input.mp3"), folder.path ("out.wav") });
        EXPECT_EQ (result.exitCode, 0) << result.standardError;
        if (*c.standardError == '\0')
            EXPECT_EQ (result.standardError, "");
        else
            EXPECT_NE (result.standardError.find (c.standardError), std::string::npos) << result.standardError;
    }
}

// Depths held in wider containers are read as the depth of the container,
// which is what the standard asks: the samples come back, not silence.
TEST (HostileFiles, OddDepthsInWiderContainersRenderTheirSamples)
{
    const ScratchFolder folder;
    struct Case
    {
        int bits;
        std::string data;
    };
    const std::string square24 = [] {
        std::string out;
        for (int k = 0; k < 1000; ++k)
            out += (k / 50) % 2 == 0 ? std::string ("\x00\x00\x40", 3) : std::string ("\x00\x00\xC0", 3);
        return out;
    }();
    const Case cases[] = { { 12, hostile::pcm16Square (1000, 0x4000) }, { 20, square24 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.bits);
        writeText (folder.path ("odd.wav"), hostile::wav ({ 1, 1, c.bits, (uint32_t) c.data.size(), c.data, "" }));
        const auto result = render ({ "--quiet", "--blend", "0", "--same-length", folder.path ("odd.wav"), folder.path ("out.wav") });
        ASSERT_EQ (result.exitCode, 0) << result.standardError;
        EXPECT_EQ (result.standardError, "");
        const auto output = readWav (folder.path ("out.wav"));
        ASSERT_TRUE (output.has_value());
        ASSERT_EQ (output->frames(), 1000u);
        EXPECT_NEAR (output->channels[0][0], 0.5f, 1e-6f);
        EXPECT_NEAR (output->channels[0][60], -0.5f, 1e-6f);
    }
}

// Many tempo changes, and tracks whose events interleave, load in time
// linear in the file's size; before, these took most of a minute.
TEST (HostileFiles, LargeMidiFilesLoadAndRender)
{
    using namespace hostile;
    const ScratchFolder folder;
    writeText (folder.path ("in.wav"), wav ({ 1, 1, 16, 2000, pcm16Square (1000, 1000), "" }));

    std::string tempi;
    for (int k = 0; k < 100000; ++k)
        tempi += tempoEvent (1, 400000 + (uint32_t) (k % 7) * 1000);
    std::string first, second;
    for (int k = 0; k < 100000; ++k)
    {
        first += midiEvent (2, "\x90\x3C\x40") + midiEvent (2, "\x80\x3C\x00");
        second += midiEvent (2, "\xE0\x00\x50") + midiEvent (2, "\xE0\x00\x40");
    }
    const std::pair<const char*, std::string> files[] = {
        { "tempi.mid", midiFile ({ tempi }) },
        { "interleaved.mid", midiFile ({ first, second }) },
    };
    for (const auto& [name, bytes] : files)
    {
        SCOPED_TRACE (name);
        writeText (folder.path (name), bytes);
        const auto result = render ({ "--quiet", "--midi", folder.path (name), folder.path ("in.wav"), folder.path ("out.wav") });
        EXPECT_EQ (result.exitCode, 0) << result.standardError;
    }
}

// A WAV output is written as RF64 when the length its input states could
// carry it past 4 GiB: decided before rendering, from that length alone, and
// said in one line. A FLAC states its length in its header (libsndfile
// takes a WAV's from the data there is), and these claim hours of mono
// 16-bit audio but hold none, so the RF64 ends up small enough to be
// written as plain WAV.
TEST (HostileFiles, AnOutputTooLongForWavIsWrittenAsRf64)
{
    using namespace hostile;
    const uint64_t tenHours = 10ull * 3600 * 44100;
    struct Case
    {
        const char* what;
        uint64_t claimedFrames;
        std::vector<std::string> options;
        bool rf64;
        int bits;
    };
    const Case cases[] = {
        { "ten hours at 16 bits (3.2 GB)", tenHours, {}, false, 16 },
        { "ten hours at 24 bits (4.8 GB)", tenHours, { "--bits", "24" }, true, 24 },
        { "ten hours in floating point (6.4 GB)", tenHours, { "--bits", "32" }, true, 32 },
        { "433 hours at 16 bits (137 GB)", (1ull << 36) - 1, {}, true, 16 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const ScratchFolder folder;
        writeText (folder.path ("input.flac"), flacStreamInfoOnly (c.claimedFrames));
        auto arguments = c.options;
        arguments.insert (arguments.end(), { folder.path ("input.flac"), folder.path ("out.wav") });
        const auto result = render (arguments);
        EXPECT_EQ (result.exitCode, 0) << result.standardError;
        const bool told = result.standardError.find ("past the 4 GiB a WAV file can hold: writing RF64") != std::string::npos;
        EXPECT_EQ (told, c.rf64) << result.standardError;
        EXPECT_NE (result.standardError.find (cutShort), std::string::npos) << result.standardError;

        const auto output = readWav (folder.path ("out.wav"));
        ASSERT_TRUE (output.has_value());
        EXPECT_EQ (output->bits, c.bits);
        EXPECT_EQ (output->frames(), 0u) << "the input holds no audio, and the output is as long as it";
    }
}
