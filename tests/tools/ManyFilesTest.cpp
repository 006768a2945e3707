// quintaloom-render IN... --out-dir DIR: many takes in one run.

#include "TestAudio.h"
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace
{
RunResult render (const std::vector<std::string>& arguments)
{
    return runProgram (QUINTALOOM_RENDER, arguments);
}

struct ManyFiles : ::testing::Test
{
    void SetUp() override
    {
        writeInput (folder.path ("verse.wav"), phraseAudio (1, 44100.0, 0.5));
        writeInput (folder.path ("chorus.wav"), phraseAudio (2, 48000.0, 0.4));
        writeInput (folder.path ("bridge.wav"), phraseAudio (1, 44100.0, 0.3));
        writeText (folder.path ("broken.wav"), "not audio at all");
        std::filesystem::create_directory (folder.path ("out"));
        std::filesystem::create_directory (folder.path ("elsewhere"));
        writeInput (folder.path ("elsewhere/verse.wav"), phraseAudio (1, 44100.0, 0.2));
    }

    // The folder's files, the folders in it included.
    std::vector<std::string> everything() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator (folder.path ("")))
            names.push_back (entry.path().string());
        std::sort (names.begin(), names.end());
        return names;
    }

    ScratchFolder folder;
};
} // namespace

// A file that cannot be read is reported with its name and the others are
// rendered, each exactly as it renders on its own; the run ends in a summary
// and, since one failed, exit status 1.
TEST_F (ManyFiles, OneBadFileDoesNotStopTheOthers)
{
    const std::vector<std::string> options = { "--pitch", "3,7", "--blend", "0.6", "--mono-stereo", "Mono" };
    auto arguments = options;
    for (const auto& name : { "verse.wav", "broken.wav", "chorus.wav", "bridge.wav" })
        arguments.push_back (folder.path (name));
    arguments.insert (arguments.end(), { "--out-dir", folder.path ("out") });
    const auto result = render (arguments);

    EXPECT_EQ (result.exitCode, 1);
    EXPECT_NE (result.standardError.find ("quintaloom-render: " + folder.path ("broken.wav") + ": cannot read"), std::string::npos)
        << result.standardError;
    EXPECT_NE (result.standardError.find ("quintaloom-render: 3 rendered, 1 failed\n"), std::string::npos) << result.standardError;
    // A warning names its file too.
    EXPECT_NE (result.standardError.find (folder.path ("chorus.wav") + ": warning: the input is stereo"), std::string::npos);
    // The settings, three files rendered, one refused, the warning, the summary.
    EXPECT_EQ (std::count (result.standardError.begin(), result.standardError.end(), '\n'), 7) << result.standardError;
    const std::vector<std::string> written = { "bridge.wav", "chorus.wav", "verse.wav" };
    ScratchFolder alone;
    for (const auto& name : written)
    {
        SCOPED_TRACE (name);
        auto single = options;
        single.insert (single.end(), { "--quiet", folder.path (name), alone.path (name) });
        ASSERT_EQ (render (single).exitCode, 0);
        const auto expected = readOutput (alone.path (name));
        const auto batch = readOutput (folder.path ("out/" + name));
        ASSERT_EQ (batch.frames(), expected.frames());
        EXPECT_EQ (batch.sampleRate, expected.sampleRate);
        expectSameSamples (batch, expected, expected.frames());
    }
    EXPECT_EQ (alone.fileNames(), written);
}

TEST_F (ManyFiles, EveryFileRenderedExitsZero)
{
    const auto result = render ({ "--quiet", folder.path ("verse.wav"), folder.path ("bridge.wav"), "--out-dir", folder.path ("out") });
    EXPECT_EQ (result.exitCode, 0);
    EXPECT_EQ (result.standardError, "quintaloom-render: 2 rendered, 0 failed\n");
}

// Refused before anything is rendered, with nothing written.
TEST_F (ManyFiles, OutputsThatCannotBeWrittenApartAreRefused)
{
    writeText (folder.path ("out/notes.txt"), "");
    const auto before = everything();
    struct Case
    {
        const char* what;
        std::vector<std::string> arguments; // "@" stands for the scratch folder
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        { "two inputs of one name", { "@verse.wav", "@elsewhere/verse.wav", "--out-dir", "@out" }, 2,
          "verse.wav would both be written to " },
        { "a folder that is not there", { "@verse.wav", "--out-dir", "@absent" }, 1, "absent: No such file or directory" },
        { "a file for a folder", { "@verse.wav", "--out-dir", "@out/notes.txt" }, 1, "notes.txt is not a folder" },
        { "an output over its input", { "@verse.wav", "@bridge.wav", "--out-dir", "@" }, 2, "would overwrite the input " },
        { "an output over another input", { "@bridge.wav", "@elsewhere/verse.wav", "@verse.wav", "--out-dir", "@elsewhere" }, 2,
          "would overwrite the input " },
        { "no input", { "--out-dir", "@out" }, 2, "name the input files to render into it" },
        { "a plot of many renders", { "--plot", "@p.png", "@verse.wav", "--out-dir", "@out" }, 2, "--plot draws one render" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        std::vector<std::string> arguments;
        for (const auto& argument : c.arguments)
            arguments.push_back (argument[0] == '@' ? folder.path (argument.substr (1)) : argument);
        const auto result = render (arguments);
        EXPECT_EQ (result.exitCode, c.exitCode);
        EXPECT_NE (result.standardError.find (c.message), std::string::npos) << result.standardError;
        EXPECT_EQ (std::count (result.standardError.begin(), result.standardError.end(), '\n'), 1) << result.standardError;
        EXPECT_EQ (everything(), before);
    }
}
