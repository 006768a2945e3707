// quintaloom-render IN... --out-dir DIR: many takes in one run.

#include "TestAudio.h"
#include "ToolRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace
{
// Runs the renderer named by QUINTALOOM_RENDER with exactly these arguments, so every test here
// drives the program through its command line and reads back its exit code and standard error.
RunResult render (const std::vector<std::string>& arguments)
{
    return runProgram (QUINTALOOM_RENDER, arguments);
}

// Each test gets a fresh scratch folder: three readable takes, a text file with a .wav name, an
// empty out folder, and a second verse.wav under elsewhere so that two inputs share one file name.
struct ManyFiles : ::testing::Test
{
    void SetUp() override
    {
        writeInput (folder.path ("verse.wav"), phraseAudio (1, 44100.0, 0.5));
        // Chorus is the only stereo input, at 48 kHz; it is the file that draws the stereo warning
        // in OneBadFileDoesNotStopTheOthers.
        writeInput (folder.path ("chorus.wav"), phraseAudio (2, 48000.0, 0.4));
        writeInput (folder.path ("bridge.wav"), phraseAudio (1, 44100.0, 0.3));
        // Text instead of audio, so it cannot be decoded and must be reported as unreadable while
        // the other inputs still render.
        writeText (folder.path ("broken.wav"), "not audio at all");
        std::filesystem::create_directory (folder.path ("out"));
        std::filesystem::create_directory (folder.path ("elsewhere"));
        // Same base name as the top-level verse.wav, so both map to one output name; the clash
        // tests depend on this pair.
        writeInput (folder.path ("elsewhere/verse.wav"), phraseAudio (1, 44100.0, 0.2));
    }

    // The folder's files, the folders in it included.
    std::vector<std::string> everything() const
    {
        std::vector<std::string> names;
        // The walk is recursive, so the listing also shows files and folders made below the top
        // level, such as out/notes.txt or a new out/sub.
        for (const auto& entry : std::filesystem::recursive_directory_iterator (folder.path ("")))
            names.push_back (entry.path().string());
        // Directory iteration order is unspecified, so the listing is sorted; only then do two
        // listings of an unchanged tree compare equal.
        std::sort (names.begin(), names.end());
        return names;
    }

    // Every input and output path in these tests is built through this folder's path(), so it lies
    // inside the scratch folder.
    ScratchFolder folder;
};
} // namespace

// A file that cannot be read is reported with its name and the others are
// rendered, each exactly as it renders on its own; the run ends in a summary
// and, since one failed, exit status 1.
TEST_F (ManyFiles, OneBadFileDoesNotStopTheOthers)
{
    // The batch run and each single-file run below use the same options, so any difference between
    // their outputs comes from batch mode alone.
    const std::vector<std::string> options = { "--pitch", "3,7", "--blend", "0.6", "--mono-stereo", "Mono" };
    auto arguments = options;
    for (const auto& name : { "verse.wav", "broken.wav", "chorus.wav", "bridge.wav" })
        arguments.push_back (folder.path (name));
    // The inputs come before --out-dir, and the folder named after it receives one output per
    // input, named after that input.
    arguments.insert (arguments.end(), { "--out-dir", folder.path ("out") });
    const auto result = render (arguments);

    // One input failed to read, so the status is 1; the refusals in
    // OutputsThatCannotBeWrittenApartAreRefused end in 1 or 2.
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_NE (result.standardError.find ("quintaloom-render: " + folder.path ("broken.wav") + ": cannot read"), std::string::npos)
        << result.standardError;
    EXPECT_NE (result.standardError.find ("quintaloom-render: 3 rendered, 1 failed\n"), std::string::npos) << result.standardError;
    // A warning names its file too.
    EXPECT_NE (result.standardError.find (folder.path ("chorus.wav") + ": warning: the input is stereo"), std::string::npos);
    // The settings, three files rendered, one refused, the warning, the summary.
    EXPECT_EQ (std::count (result.standardError.begin(), result.standardError.end(), '\n'), 7) << result.standardError;
    const std::vector<std::string> written = { "bridge.wav", "chorus.wav", "verse.wav" };
    // A separate folder for the single-file renders keeps their outputs apart from the batch
    // outputs in out.
    ScratchFolder alone;
    for (const auto& name : written)
    {
        SCOPED_TRACE (name);
        auto single = options;
        // The single form takes an input and then an output path; --quiet keeps its messages out
        // of the way.
        single.insert (single.end(), { "--quiet", folder.path (name), alone.path (name) });
        ASSERT_EQ (render (single).exitCode, 0);
        const auto expected = readOutput (alone.path (name));
        const auto batch = readOutput (folder.path ("out/" + name));
        // Frame counts are checked first, so the sample comparison that follows covers the whole
        // of both outputs.
        ASSERT_EQ (batch.frames(), expected.frames());
        EXPECT_EQ (batch.sampleRate, expected.sampleRate);
        expectSameSamples (batch, expected, expected.frames());
    }
    // The single runs wrote only their three files.
    EXPECT_EQ (alone.fileNames(), written);
}

TEST_F (ManyFiles, EveryFileRenderedExitsZero)
{
    const auto result = render ({ "--quiet", folder.path ("verse.wav"), folder.path ("bridge.wav"), "--out-dir", folder.path ("out") });
    EXPECT_EQ (result.exitCode, 0);
    // Even with --quiet the summary is printed, and it is the whole of standard error when nothing
    // fails.
    EXPECT_EQ (result.standardError, "quintaloom-render: 2 rendered, 0 failed\n");
}

// The settings line comes before any file is opened; where each file's
// channels choose the mode, it says so, and a mode asked for is said as it is.
TEST_F (ManyFiles, TheSettingsLineSaysStereoFilesRenderInStereo)
{
    struct Case
    {
        std::vector<std::string> options;
        std::string said;
    };
    const Case cases[] = {
        { {}, "MonoStereo \"Mono\" (\"Stereo\" for stereo files)" },
        { { "--mono-stereo", "mono" }, "MonoStereo \"Mono\", " },
        { { "--mono-stereo", "stereo" }, "MonoStereo \"Stereo\", " },
    };
    for (const auto& c : cases)
    {
        auto arguments = c.options;
        // Each case appends the same key, input and output folder after its own options, so only
        // the mode option differs between cases.
        arguments.insert (arguments.end(), { "--key", "C", folder.path ("verse.wav"), "--out-dir", folder.path ("out") });
        const auto result = render (arguments);
        EXPECT_EQ (result.exitCode, 0);
        // A search rather than an equality check, since the settings line also holds the other
        // settings.
        EXPECT_NE (result.standardError.find (c.said), std::string::npos) << result.standardError;
    }
}

// Refused before anything is rendered, with nothing written.
TEST_F (ManyFiles, OutputsThatCannotBeWrittenApartAreRefused)
{
    // Out holds a plain file, so out/notes.txt can stand where a folder is expected; the snapshot
    // on the next line includes it.
    writeText (folder.path ("out/notes.txt"), "");
    const auto before = everything();
    struct Case
    {
        const char* what;
        std::vector<std::string> arguments; // "@" stands for the scratch folder
        int exitCode;
        std::string message;
        int lines = 1; // one for each thing that is wrong
    };
    // Exit status 2 marks arguments that conflict, and 1 marks a folder that fails on disk. In the
    // FLAC case the folder new does not exist yet, and the snapshot check shows it is not made
    // before the refusal. Cases with two lines report two problems: verse and bridge each
    // overwrite their own inputs, or two verse.wav files clash in elsewhere while one of them also
    // overwrites itself.
    const Case cases[] = {
        { "two inputs of one name", { "@verse.wav", "@elsewhere/verse.wav", "--out-dir", "@out" }, 2,
          "verse.wav would both be written to " },
        { "a folder that cannot be made", { "@verse.wav", "--out-dir", "@out/notes.txt/sub" }, 1,
          "--out-dir " + folder.path ("out/notes.txt/sub") + ": cannot make the folder: Not a directory" },
        { "a format the renderer cannot write", { "--format", "ogg", "@verse.wav", "--out-dir", "@out" }, 2,
          "--format ogg: the renderer writes wav, aiff or flac" },
        { "a depth the format cannot hold", { "--format", "FLAC", "--bits", "32", "@verse.wav", "--out-dir", "@new" }, 2,
          "--bits 32: a FLAC file holds 16 or 24 bits" },
        { "a file for a folder", { "@verse.wav", "--out-dir", "@out/notes.txt" }, 1, "notes.txt is not a folder" },
        { "an output over its input", { "@verse.wav", "@bridge.wav", "--out-dir", "@" }, 2, "would overwrite the input ", 2 },
        { "an output over another input", { "@bridge.wav", "@elsewhere/verse.wav", "@verse.wav", "--out-dir", "@elsewhere" }, 2,
          "would overwrite the input ", 2 },
        { "no input", { "--out-dir", "@out" }, 2, "name the input files to render into it" },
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
        // Counting newlines shows that standard error holds only the refusals, with no settings
        // line and no summary.
        EXPECT_EQ (std::count (result.standardError.begin(), result.standardError.end(), '\n'), c.lines) << result.standardError;
        // A refused run must leave the tree exactly as it found it: nothing written, made or
        // removed.
        EXPECT_EQ (everything(), before);
    }
}

// Every clash is named, one a line, before anything is rendered, so one run
// shows all there is to rename.
TEST_F (ManyFiles, EveryClashIsNamed)
{
    const auto before = everything();
    // Three pairs of inputs that each map to one output name. bridge.flac lands on bridge.wav
    // because the outputs take the output format's extension. out/chorus.wav is also an input
    // inside the output folder, so it overwrites itself as well as clashing.
    const auto result = render ({ folder.path ("verse.wav"), folder.path ("elsewhere/verse.wav"), folder.path ("bridge.wav"),
                                  folder.path ("elsewhere/bridge.flac"), folder.path ("chorus.wav"), folder.path ("out/chorus.wav"),
                                  "--out-dir", folder.path ("out") });
    EXPECT_EQ (result.exitCode, 2);
    // Each clash line starts with the program name and the --out-dir folder it concerns.
    const std::string context = "quintaloom-render: --out-dir " + folder.path ("out") + ": ";
    const std::string clashes[] = {
        folder.path ("verse.wav") + " and " + folder.path ("elsewhere/verse.wav") + " would both be written to " + folder.path ("out/verse.wav"),
        folder.path ("bridge.wav") + " and " + folder.path ("elsewhere/bridge.flac") + " would both be written to " + folder.path ("out/bridge.wav"),
        folder.path ("chorus.wav") + " and " + folder.path ("out/chorus.wav") + " would both be written to " + folder.path ("out/chorus.wav"),
        "the output " + folder.path ("out/chorus.wav") + " would overwrite the input " + folder.path ("out/chorus.wav"),
    };
    for (const auto& clash : clashes)
        EXPECT_NE (result.standardError.find (context + clash), std::string::npos) << clash << "\n" << result.standardError;
    // Exactly four lines, the clashes alone: all of them are found in one pass before any
    // rendering starts.
    EXPECT_EQ (std::count (result.standardError.begin(), result.standardError.end(), '\n'), 4) << result.standardError;
    EXPECT_EQ (everything(), before);
}

// Missing folders are made; the outputs take --format, and --plot PICTURES
// draws each file into PICTURES/<name>.png; each file is what rendering it
// on its own writes, to the byte.
TEST_F (ManyFiles, FoldersAreMadeForOutputsInTheFormatGivenAndTheirPictures)
{
    struct Case
    {
        const char* format;
        const char* extension;
        const char* magic; // how the format's files start
    };
    // The format is given in mixed case, and each case checks its files' leading bytes.
    const Case cases[] = { { "flac", ".flac", "fLaC" }, { "AIFF", ".aiff", "FORM" }, { "wav", ".wav", "RIFF" } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.format);
        const ScratchFolder scratch;
        // Renders/<format> and its parent do not exist yet, so the run must make the nested
        // folders itself.
        const auto outputs = scratch.path ("renders/" + std::string (c.format));
        const auto pictures = scratch.path ("pictures");
        const auto result = render ({ "--pitch", "3rd", "--key", "C", "--format", c.format, "--plot", pictures, folder.path ("verse.wav"),
                                      folder.path ("chorus.wav"), "--out-dir", outputs });
        ASSERT_EQ (result.exitCode, 0) << result.standardError;
        EXPECT_NE (result.standardError.find ("quintaloom-render: made the folder " + outputs + "\n"), std::string::npos);
        EXPECT_NE (result.standardError.find ("quintaloom-render: made the folder " + pictures + "\n"), std::string::npos);
        // A std::string copy, so the name can be joined with the extension strings by +.
        for (const std::string name : { "verse", "chorus" })
        {
            SCOPED_TRACE (name);
            const auto alone = scratch.path (name + c.extension);
            // The single run has no --format, so the byte comparison below holds only if its
            // format follows from the extension of the output name.
            ASSERT_EQ (render ({ "--quiet", "--pitch", "3rd", "--key", "C", "--plot", scratch.path (name + ".png"), folder.path (name + ".wav"), alone })
                           .exitCode,
                       0);
            const auto written = readText (outputs + "/" + name + c.extension);
            EXPECT_EQ (written.substr (0, 4), c.magic);
            // Compared with == inside EXPECT_TRUE, so a mismatch does not print the whole binary
            // file.
            EXPECT_TRUE (written == readText (alone));
            EXPECT_TRUE (readText (pictures + "/" + name + ".png") == readText (scratch.path (name + ".png")));
        }
    }
}

// A folder made for a run that rendered nothing is taken away again.
TEST_F (ManyFiles, AFolderMadeForNothingIsRemoved)
{
    // Both folders would be made under new, which does not exist, and the only input cannot be
    // read.
    const auto result = render ({ "--quiet", folder.path ("broken.wav"), "--out-dir", folder.path ("new/renders"), "--plot", folder.path ("new/pictures") });
    EXPECT_EQ (result.exitCode, 1);
    // The check is on new itself, so the parent made on the way to both folders must be removed as
    // well.
    EXPECT_FALSE (std::filesystem::exists (folder.path ("new"))) << result.standardError;
}
