// The renderer as a user runs it: its exit codes, messages and files.

#include "PitchMeasure.h"
#include "TestAudio.h"
#include "ToolRunner.h"

#include "engine/AttackLead.h"
#include "engine/VoiceLatency.h"
#include "engine/VoiceLengths.h"
#include "phrase/ExamplePhrase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Runs the built renderer as a child process against audio written into a per-test scratch folder,
// then checks its exit codes, its standard error text and the files it leaves behind. The fixture
// writes a 0.5 s mono and a 0.5 s stereo phrase at 44100 Hz before each test. `render` passes
// argument lists to the program, and `rendered` adds folder paths for input and output, expects
// success and reads the result back. The error table goes through `inFolder`, which turns "@name"
// into a path in the folder. Other tests compare outputs sample for sample with each other, with
// the input, with sox and with an LV2 host, or measure their pitch.
constexpr double tailSeconds = 0.1;

// Every run of the renderer in this file goes through here, so each test starts the same built
// program with only its own argument list.
RunResult render (const std::vector<std::string>& arguments)
{
    return runProgram (QUINTALOOM_RENDER, arguments);
}

// SetUp writes the two shared inputs into a fresh scratch folder for each test, so any test can
// overwrite or add files without affecting another.
struct RenderFixture : ::testing::Test
{
    void SetUp() override
    {
        // 0.5 s at 44100 Hz is 22050 frames, the length many tests below expect back.
        writeInput (folder.path ("mono.wav"), phraseAudio (1, 44100.0, 0.5));
        writeInput (folder.path ("stereo.wav"), phraseAudio (2, 44100.0, 0.5));
    }

    // Renders folder input `in` to folder output `out`; the render must work.
    WavAudio rendered (const std::string& in, const std::string& out, std::vector<std::string> options)
    {
        // Input then output go last, after the options, which is the order the renderer's INPUT
        // OUTPUT arguments take.
        options.push_back (folder.path (in));
        options.push_back (folder.path (out));
        const auto result = render (options);
        // EXPECT rather than ASSERT lets a failing render still return what is in the output file.
        // The renderer's standard error is printed so the cause shows in the test log.
        EXPECT_EQ (result.exitCode, 0) << result.standardError;
        return readOutput (folder.path (out));
    }

    // Owns the scratch folder. Each test gets its own, holding the files SetUp writes.
    ScratchFolder folder;
};

// One row of the error table: the arguments to pass, the exit code wanted, and a piece of text
// that must appear somewhere in standard error.
struct ErrorCase
{
    // Shown through SCOPED_TRACE, so a failure names the case.
    const char* what;
    std::vector<std::string> arguments; // "@" stands for the scratch folder
    // In the table below, 2 marks arguments refused as given, and 1 marks a file that cannot be
    // read or written.
    int exitCode;
    // Matched as a substring with find, so only a distinctive part of the message need be listed.
    const char* message;
};

// Builds the real argument list for one error case. Any argument whose first character is '@'
// becomes the folder path of the rest of it, for example "@out.wav" becomes
// folder.path("out.wav"). All other arguments, such as "-" or "--midi", pass through unchanged.
std::vector<std::string> inFolder (const ScratchFolder& folder, const std::vector<std::string>& arguments)
{
    std::vector<std::string> result;
    for (const auto& argument : arguments)
        result.push_back (argument[0] == '@' ? folder.path (argument.substr (1)) : argument);
    return result;
}
} // namespace

TEST_F (RenderFixture, ErrorsSayWhatIsWrongAndLeaveNoFile)
{
    // A text file under an audio name, which the renderer must refuse as unreadable and must also
    // refuse as a MIDI file or a state file.
    writeText (folder.path ("garbage.wav"), "not audio at all");
    // Appends a copy of channel 0 to a stereo phrase, giving the three-channel file that the
    // renderer refuses.
    WavAudio threeChannels = phraseAudio (2, 44100.0, 0.05);
    threeChannels.channels.push_back (threeChannels.channels[0]);
    writeInput (folder.path ("three.wav"), threeChannels);
    // 4000 Hz is the rate the "sample rate too low" case expects to see named in the message.
    WavAudio lowRate = phraseAudio (1, 4000.0, 0.1);
    writeInput (folder.path ("lowrate.wav"), lowRate);
    // A MIDI file of one empty track, under a name the output could take.
    writeText (folder.path ("keys.wav"), std::string ("MThd\0\0\0\6\0\0\0\1\0\x60MTrk\0\0\0\4\0\xFF\x2F\0", 26));
    // A relative link that resolves to mono.wav in the same folder, so the output can be the input
    // under a different name.
    std::filesystem::create_symlink ("mono.wav", folder.path ("link.wav"));
    // "folder" has no extension, while "folder.wav" and "folder.png" look like an output file and
    // a plot. Each one must be refused as a folder.
    std::filesystem::create_directory (folder.path ("folder"));
    std::filesystem::create_directory (folder.path ("folder.wav"));
    std::filesystem::create_directory (folder.path ("folder.png"));
    // A snapshot of every name in the folder after setup. Each case must leave exactly this set,
    // so no output, plot or temporary file may survive a refused run.
    const auto inputs = folder.fileNames();

    const ErrorCase cases[] = {
        { "unknown option", { "--bogus", "@mono.wav", "@out.wav" }, 2, "unknown option '--bogus'" },
        { "mistyped option", { "--pich", "3", "@mono.wav", "@out.wav" }, 2, "unknown option '--pich'; did you mean --pitch?" },
        { "a value left out before the files", { "--blend", "@mono.wav", "@out.wav" }, 2, "--blend needs a value" },
        { "single-dash option", { "-x", "@mono.wav", "@out.wav" }, 2, "unknown option '-x'" },
        { "unknown choice lists the valid ones", { "--key", "H major", "@mono.wav", "@out.wav" }, 2, "\"C  / Am\", \"C# / A#m\"" },
        { "semitones past the widest interval", { "--pitch", "31", "@mono.wav", "@out.wav" }, 2, "past the widest interval" },
        { "a text that could mean two choices", { "--function-mode", "keyboard", "@mono.wav", "@out.wav" }, 2,
          "could mean \"Keyboard-Modu Mode\" or \"Keyboard-Force Mode\"" },
        { "an option where a value belongs", { "--midi", "--quiet", "@mono.wav", "@out.wav" }, 2, "--midi needs a value, not the option --quiet" },
        { "a state that is no state", { "--state", "garbage", "@mono.wav", "@out.wav" }, 2, "--state 'garbage': value 1 is 'garbage'" },
        { "a state file that holds no state", { "--state", "@garbage.wav", "@mono.wav", "@out.wav" }, 2, "not a number from 0 to 1" },
        { "a flag given a value", { "--quiet=1", "@mono.wav", "@out.wav" }, 2, "--quiet takes no value" },
        { "two timings at once", { "--align", "--host-timing", "@mono.wav", "@out.wav" }, 2,
          "--align and --host-timing ask for different timings" },
        { "a picture that is no PNG", { "--plot", "@plot.jpg", "@mono.wav", "@out.wav" }, 2, "the picture is a PNG file" },
        // Refused before the settings line, so before any rendering, and
        // before the input is read.
        { "a picture where none can be written", { "--plot", "@absent/plot.png", "@mono.wav", "@out.wav" }, 1,
          "cannot write the plot " },
        { "a picture where none can be written, of no input", { "--plot", "@absent/plot.png", "@absent.wav", "@out.wav" }, 1,
          "plot.png: No such file or directory" },
        { "a picture that is a folder", { "--plot", "@folder.png", "@mono.wav", "@out.wav" }, 2, "is a folder" },
        { "blend above range", { "--blend", "1.5", "@mono.wav", "@out.wav" }, 2, "--blend wants a number from 0 to 1" },
        { "detune below range", { "--detune", "-2", "@mono.wav", "@out.wav" }, 2, "--detune wants a number from -1 to 1" },
        { "blend not a number", { "--blend", "half", "@mono.wav", "@out.wav" }, 2, "not 'half'" },
        { "missing value", { "@mono.wav", "@out.wav", "--key" }, 2, "--key needs a value" },
        { "block size zero", { "--block-size", "0", "@mono.wav", "@out.wav" }, 2, "--block-size wants a whole number from 1" },
        { "odd bit depth", { "--bits", "20", "@mono.wav", "@out.wav" }, 2, "--bits wants 16, 24 or 32" },
        { "float FLAC", { "--bits", "32", "@mono.wav", "@out.flac" }, 2, "--bits 32: a FLAC file holds 16 or 24 bits" },
        { "unwritable format", { "@mono.wav", "@out.mp3" }, 2, "cannot write '.mp3' files; the output must end in .wav, .aiff or .flac" },
        { "output without extension", { "@mono.wav", "@o" }, 2, "has no extension to choose its format by; end its name in .wav, .aiff or .flac" },
        { "a state file that is not there", { "--state", "@nosuch.txt", "@mono.wav", "@out.wav" }, 2, "--state: no such file: " },
        { "output is the input", { "@mono.wav", "@mono.wav" }, 2, "is the input" },
        { "output is the input by another path", { "@mono.wav", "@./mono.wav" }, 2, "is the input" },
        { "output is a link to the input", { "@mono.wav", "@link.wav" }, 2, "is the input" },
        { "no output named", { "@mono.wav" }, 2, "expected an INPUT and an OUTPUT" },
        { "missing input", { "@absent.wav", "@out.wav" }, 1, "no such file" },
        { "not audio", { "@garbage.wav", "@out.wav" }, 1, "cannot read " },
        { "input is a folder", { "@folder", "@out.wav" }, 1, "it is a folder" },
        { "output is a folder", { "@mono.wav", "@folder" }, 2, "is a folder" },
        { "output is a folder named like audio", { "@mono.wav", "@folder.wav" }, 2, "is a folder" },
        { "output to standard output", { "@mono.wav", "-" }, 2, "cannot write to standard output" },
        { "three channels", { "@three.wav", "@out.wav" }, 1, "has 3 channels" },
        { "sample rate too low", { "@lowrate.wav", "@out.wav" }, 1, "sample rate of 4000 Hz" },
        { "output folder missing", { "@mono.wav", "@absent/out.wav" }, 1, "cannot write" },
        { "missing MIDI file", { "--midi", "@absent.mid", "@mono.wav", "@out.wav" }, 1, "cannot read the MIDI file" },
        { "malformed MIDI file", { "--midi", "@garbage.wav", "@mono.wav", "@out.wav" }, 1, "not a standard MIDI file" },
        { "output is the MIDI file", { "--midi", "@keys.wav", "@mono.wav", "@./keys.wav" }, 2, "is the MIDI file" },
        { "MIDI option without file", { "@mono.wav", "@out.wav", "--midi" }, 2, "--midi needs a value" },
        { "a change at the input's end", { "--change", "0.5:pitch=5th", "--plot", "@plot.png", "@mono.wav", "@out.wav" }, 2,
          "--change 0.5:pitch=5th: the time is at or past the end of the input, which lasts 0.5 s" },
        { "a change at no time", { "--change", "soon:pitch=5th", "@mono.wav", "@out.wav" }, 2, "--change soon:pitch=5th: the time 'soon'" },
        { "a change of no setting", { "--change", "0.1:tempo=90", "@mono.wav", "@out.wav" }, 2, "no setting 'tempo'" },
        { "a change to no choice", { "--change", "0.1:pitch=8th", "@mono.wav", "@out.wav" }, 2, "--change 0.1:pitch=8th: --pitch: no choice '8th'" },
        { "a change without its value", { "--change", "0.1:pitch", "@mono.wav", "@out.wav" }, 2, "wants TIME:SETTING=VALUE" },
        { "a list of voices with a gap", { "--pitch", "3rd,,5th", "@mono.wav", "@out.wav" }, 2, "--pitch '3rd,,5th': a value is missing" },
        { "a voice that is no choice", { "--pitch", "3rd,8th", "@mono.wav", "@out.wav" }, 2, "no choice '8th'" },
        { "one pitch for several voices", { "--pitch", "3,7", "--change", "0.1:pitch=5th", "@mono.wav", "@out.wav" }, 2,
          "--change 0.1:pitch=5th: with 2 voices a change of pitch would give them all one pitch" },
    };
    // Each case runs the program afresh over the same folder, so a file left behind by one case
    // would also make every later case fail the comparison on the last line.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Arguments pass through inFolder, so "@mono.wav" becomes the fixture's input and
        // "@absent/out.wav" points into a folder that does not exist.
        const auto result = render (inFolder (folder, c.arguments));
        EXPECT_EQ (result.exitCode, c.exitCode);
        // Standard error is printed on failure, so the log shows the message the renderer actually
        // gave.
        EXPECT_NE (result.standardError.find (c.message), std::string::npos) << result.standardError;
        // Exactly one newline means each error is reported on a single line, with no settings line
        // or warning printed before it.
        EXPECT_EQ (std::count (result.standardError.begin(), result.standardError.end(), '\n'), 1) << result.standardError;
        // The folder must still hold the same names, so a failed run creates nothing, not even a
        // partial output.
        EXPECT_EQ (folder.fileNames(), inputs);
    }
}

TEST_F (RenderFixture, ExistingOutputSurvivesAFailedRender)
{
    // Two failing paths are tried against an output that already exists: an invalid --key, and an
    // input that is not audio.
    writeText (folder.path ("garbage.wav"), "not audio at all");
    writeText (folder.path ("keep.wav"), "earlier work");
    const auto before = folder.fileNames();

    // "--key nowhere" is refused both with the unreadable input and with a valid one, so the
    // existing file must stay untouched whichever input comes first.
    for (const auto& input : { "garbage.wav", "mono.wav" })
    {
        const auto result = render ({ "--key", "nowhere", folder.path (input), folder.path ("keep.wav") });
        EXPECT_NE (result.exitCode, 0);
        // The earlier contents must be intact, byte for byte, after each refused run.
        EXPECT_EQ (readText (folder.path ("keep.wav")), "earlier work");
    }
    // Here the options are valid and the run fails only because the input cannot be read, which
    // the error table gives exit code 1.
    const auto result = render ({ folder.path ("garbage.wav"), folder.path ("keep.wav") });
    EXPECT_EQ (result.exitCode, 1);
    EXPECT_EQ (readText (folder.path ("keep.wav")), "earlier work");
    // Besides keep.wav surviving, no temporary file from the failed runs may remain next to it.
    EXPECT_EQ (folder.fileNames(), before);
}

TEST_F (RenderFixture, SuccessReplacesAnExistingOutput)
{
    writeText (folder.path ("out.wav"), "earlier work");
    // The output previously holding text now holds the 0.5 s render, 22050 frames at 44100 Hz.
    EXPECT_EQ (rendered ("mono.wav", "out.wav", {}).frames(), 22050u);
}

TEST_F (RenderFixture, OutputKeepsRateAndChannelsWithTheLengthAsked)
{
    writeInput (folder.path ("stereo48.wav"), phraseAudio (2, 48000.0, 0.25));
    // Each case gives the input, extra options, and the channel count, rate and frame count the
    // output must have.
    struct Case
    {
        const char* input;
        std::vector<std::string> options;
        size_t channels;
        double sampleRate;
        size_t frames;
    };
    // The 0.25 s file at 48000 Hz has 12000 frames. With --host-timing the output gains 4410
    // frames at 44100 Hz or 4800 at 48000 Hz, which is 0.1 s at either rate. --same-length takes
    // that extra back off. A block size of 333 divides neither 22050 nor 12000, so lengths must
    // not depend on whole blocks.
    const Case cases[] = {
        { "mono.wav", {}, 1, 44100.0, 22050 },
        { "stereo48.wav", { "--block-size", "333" }, 2, 48000.0, 12000 },
        { "mono.wav", { "--host-timing" }, 1, 44100.0, 22050 + 4410 },
        { "stereo.wav", { "--host-timing" }, 2, 44100.0, 22050 + 4410 },
        { "stereo48.wav", { "--host-timing" }, 2, 48000.0, 12000 + 4800 },
        { "mono.wav", { "--host-timing", "--same-length" }, 1, 44100.0, 22050 },
        { "stereo.wav", { "--host-timing", "--same-length", "--block-size", "333" }, 2, 44100.0, 22050 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input);
        const auto output = rendered (c.input, "out.wav", c.options);
        EXPECT_EQ (output.channels.size(), c.channels);
        EXPECT_EQ (output.sampleRate, c.sampleRate);
        EXPECT_EQ (output.frames(), c.frames);
        // With no --bits, a float input gives a float output.
        EXPECT_TRUE (output.floatingPoint);
    }
}

// The input's depth and encoding carry over unless --bits says otherwise.
TEST_F (RenderFixture, BitDepthFollowsTheOptionOrTheInput)
{
    // Forcing 16 bits, then rendering that 16-bit file with no option, shows the input's depth
    // carrying over to the next render.
    EXPECT_EQ (rendered ("mono.wav", "out16.wav", { "--bits", "16" }).bits, 16);
    EXPECT_EQ (rendered ("out16.wav", "again.wav", {}).bits, 16);
    EXPECT_EQ (rendered ("mono.wav", "out24.wav", { "--bits", "24" }).bits, 24);
    // A 32-bit integer input stays 32-bit integer where the format holds it.
    const auto sox = runProgram ("sox", { folder.path ("mono.wav"), "-b", "32", "-e", "signed-integer", folder.path ("int32.wav") });
    // ASSERT stops the test here, because without sox's file the following render has nothing to
    // read.
    ASSERT_EQ (sox.exitCode, 0) << sox.standardError;
    const auto int32 = rendered ("int32.wav", "out32.wav", {});
    EXPECT_EQ (int32.bits, 32);
    // Same depth as float, but the integer encoding must also be kept.
    EXPECT_FALSE (int32.floatingPoint);
    EXPECT_TRUE (rendered ("mono.wav", "float.wav", {}).floatingPoint);
    // FLAC and AIFF are written from the float input with no --bits. They are then read back by
    // rendering them to WAV at Blend 0.
    for (const auto& other : { "out.flac", "out.aiff" })
    {
        SCOPED_TRACE (other);
        const auto result = render ({ folder.path ("mono.wav"), folder.path (other) });
        EXPECT_EQ (result.exitCode, 0) << result.standardError;
        // Rendering back with no --bits keeps the depth of the FLAC or AIFF file. Expecting 24
        // therefore shows those files were written at 24 bits, while the frame count shows the
        // length survived.
        const auto back = rendered (other, "back.wav", { "--blend", "0" });
        EXPECT_EQ (back.bits, 24);
        EXPECT_EQ (back.frames(), 22050u);
    }
}

// sox checks a WAV's format chunk strictly and warns about a float WAV
// whose chunk lacks its extension size.
TEST_F (RenderFixture, SoxReadsEveryOutputWithoutWarning)
{
    // Covers float and integer WAV and both other formats, each written with a bit depth the
    // format accepts.
    for (const auto& [name, bits] : { std::pair { "float.wav", "32" }, { "int.wav", "24" }, { "out.aiff", "16" }, { "out.flac", "24" } })
    {
        SCOPED_TRACE (name);
        const auto result = render ({ "--bits", bits, folder.path ("stereo.wav"), folder.path (name) });
        ASSERT_EQ (result.exitCode, 0) << result.standardError;
        // "-n stat" makes sox read the whole file to a null output and print statistics on
        // standard error, where any warning would also appear.
        const auto sox = runProgram ("sox", { folder.path (name), "-n", "stat" });
        ASSERT_EQ (sox.exitCode, 0) << sox.standardError;
        // A successful exit is not enough: any "WARN" in sox's output fails the case.
        EXPECT_EQ (sox.standardError.find ("WARN"), std::string::npos) << sox.standardError;
    }
}

// In "Mono" one voice, fed from channel 0, serves both channels, and so
// does the dry signal; in "Stereo", a stereo file's default, each channel
// keeps its own.
TEST_F (RenderFixture, BlendZeroGivesTheInputBack)
{
    // The inputs are read back through the same reader the outputs use, so the comparison is in
    // the same sample representation.
    const auto mono = readOutput (folder.path ("mono.wav"));
    const auto stereo = readOutput (folder.path ("stereo.wav"));
    // The expected output in "Mono": channel 0 copied over channel 1.
    WavAudio leftTwice = stereo;
    leftTwice.channels[1] = leftTwice.channels[0];

    expectSameSamples (rendered ("mono.wav", "dry.wav", { "--blend", "0" }), mono, mono.frames());
    // A state whose single value is 0 sets Blend to 0 the same way "--blend 0" does, so the input
    // comes back unchanged.
    expectSameSamples (rendered ("mono.wav", "state.wav", { "--state", "0.000" }), mono, mono.frames());
    expectSameSamples (rendered ("stereo.wav", "dry.wav", { "--blend", "0" }), stereo, stereo.frames());
    expectSameSamples (rendered ("stereo.wav", "dry.wav", { "--blend", "0", "--mono-stereo", "Mono" }), leftTwice, stereo.frames());
    // Host timing lengthens the output, so only the input's own frames are compared.
    expectSameSamples (rendered ("stereo.wav", "dry.wav", { "--blend", "0", "--host-timing" }), stereo, stereo.frames());
}

// What each setting does to a sung C4, heard on the output: the interval it
// asks for, diatonic in the key for a harmony; a --state sets what the
// options then change, and with "Blend" at 0 the voice is not heard.
TEST_F (RenderFixture, SettingsMoveTheOutputByTheirInterval)
{
    WavAudio tone;
    // A single C4 of 1.2 s, MIDI note 60, so every shift is measured from a known pitch.
    tone.channels.push_back (synthesisePhrase ({ { 60, 1.2 } }, 44100.0));
    writeInput (folder.path ("c4.wav"), tone);
    struct Case
    {
        std::vector<std::string> options;
        double semitones;
    };
    // Each case gives options and the shift in semitones expected at the output. The key cases
    // show a "3rd" giving 4 semitones in C major but 3 in C minor. The last --state cases show
    // that an option after a state replaces that state's value, and that a state with Blend 0
    // keeps the input's own pitch whatever --pitch asks.
    const Case cases[] = {
        { { "--pitch", "3", "--blend", "1" }, 3.0 },
        { { "--pitch", "4", "--blend", "1" }, 4.0 },
        { { "--pitch", "-5", "--blend", "1" }, -5.0 },
        { { "--pitch", "octave", "--blend", "1" }, 12.0 },
        { { "--pitch", "3rd", "--key", "C", "--blend", "1" }, 4.0 }, // C to E in C major
        { { "--pitch", "3rd", "--key", "Cm", "--blend", "1" }, 3.0 }, // C to Eb in C minor
        { { "--pitch", "5th", "--key", "F", "--blend", "1" }, 7.0 }, // C to G in F major
        { { "--state", "0.000", "--blend", "1" }, 4.0 }, // the default third in C
        { { "--state", "1,0.5,0.5" }, 9.0 }, // Pitch 0.5 is +9
        { { "--state", "1,0.5,0.5", "--pitch", "2" }, 2.0 },
        { { "--state", "0.000", "--pitch", "7" }, 0.0 }, // "Blend" 0: the input itself
        { { "--pitch", "4", "--formants", "kept", "--blend", "1" }, 4.0 },
        { { "--pitch", "-5", "--formants", "kept", "--blend", "1" }, -5.0 },
    };
    // Samples 13230 to 39690 are 0.3 s to 0.9 s at 44100 Hz. This skips the tone's onset and end,
    // where the pitch is least steady, and uses the same window for the input and the output.
    const double sung = midiNoteOf (medianFrequency (tone.channels[0], 13230, 39690, 44100.0));
    // Checks the measurement itself before trusting differences from it: the synthesised tone must
    // read within 0.2 of note 60.
    ASSERT_NEAR (sung, 60.0, 0.2);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::PrintToString (c.options));
        const auto output = rendered ("c4.wav", "out.wav", c.options);
        const double heard = midiNoteOf (medianFrequency (output.channels[0], 13230, 39690, 44100.0));
        // The 0.3 semitone tolerance allows for the shift and the measurement being slightly off
        // on each run.
        EXPECT_NEAR (heard - sung, c.semitones, 0.3);
    }
}

TEST_F (RenderFixture, ChoicesAsPeopleSayThemRenderAsTheirLabels)
{
    // The 48-byte length keeps a NUL byte after the 47 characters of text, so the file form of a
    // state must read the same as the same text given on the command line.
    writeText (folder.path ("saved.state"), std::string ("0.250,0.500,0.033,0.000,1.000,1.000,0.000,0.000\0", 48));
    struct Case
    {
        // Two ways of asking for the same settings: words a person might type, and the exact
        // labels. The outputs of the two must match sample for sample.
        std::vector<std::string> asSaid, byLabel;
    };
    const Case cases[] = {
        { { "--pitch", "7" }, { "--pitch", "+7" } },
        { { "--pitch=-5" }, { "--pitch", "-5" } },
        { { "--pitch", "3rd", "--key", "Em" }, { "--pitch", "3rd Harmony +3/+4", "--key", "G  / Em" } },
        { { "--pitch=5th harmony", "--key=Gb" }, { "--pitch", "5th Harmony +6/+7", "--key", "F# / D#m" } },
        { { "--mono-stereo", "st", "--transient-mode", "0" }, { "--mono-stereo", "Stereo", "--transient-mode", "Transient Fix Off" } },
        { { "--pitch", "third", "--key", "G", "--transient-mode", "off" },
          { "--pitch", "3rd Harmony +3/+4", "--key", "G  / Em", "--transient-mode", "Transient Fix Off" } },
        { { "--pitch", "octave down", "--function-mode", "force" }, { "--pitch", "-12", "--function-mode", "Keyboard-Force Mode" } },
        { { "--formants", "kept", "--pitch", "5th" }, { "--formants", "Formants Kept", "--pitch", "5th Harmony +6/+7" } },
        { { "--state", folder.path ("saved.state") }, { "--state", "0.250,0.500,0.033,0.000,1.000,1.000,0.000,0.000" } },
    };
    for (const auto& c : cases)
    {
        // asSaid[0] is the first option, enough to tell the cases apart in a failure.
        SCOPED_TRACE (c.asSaid[0]);
        const auto asSaid = rendered ("stereo.wav", "said.wav", c.asSaid);
        const auto byLabel = rendered ("stereo.wav", "label.wav", c.byLabel);
        // Identical samples show that each spelling chose exactly the labelled setting, not just
        // one that sounds close.
        expectSameSamples (asSaid, byLabel, byLabel.frames());
    }
}

// One line tells whoever asks for "Mono" on a stereo file that channel 2 is
// not heard, and how to keep it, even with --quiet; nothing is said where
// nothing is lost.
TEST_F (RenderFixture, StereoInMonoSaysChannelTwoIsDropped)
{
    struct Case
    {
        const char* input;
        std::vector<std::string> options;
        bool warned;
    };
    // Only a stereo input in "Mono" loses a channel. A stereo input in its default "Stereo", and a
    // mono input, must produce no output on standard error at all.
    const Case cases[] = {
        { "stereo.wav", { "--mono-stereo", "Mono" }, true },
        { "stereo.wav", {}, false },
        { "mono.wav", {}, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.input);
        auto arguments = c.options;
        // --quiet removes the settings line, so any text left on standard error is the warning
        // alone, which --quiet does not silence.
        arguments.push_back ("--quiet");
        arguments.push_back (folder.path (c.input));
        arguments.push_back (folder.path ("out.wav"));
        const auto result = render (arguments);
        EXPECT_EQ (result.exitCode, 0);
        const std::string expected = c.warned ? "quintaloom-render: warning: the input is stereo and \"MonoStereo\" is \"Mono\": "
                                                "both output channels carry channel 1 through one voice and channel 2 is "
                                                "dropped; --mono-stereo Stereo keeps both\n"
                                              : "";
        // The whole of standard error is compared, so the warning must be the only line, with its
        // wording exactly as given.
        EXPECT_EQ (result.standardError, expected);
    }
}

// Standard error holds the program's own lines only: the settings as it
// understood them, unless --quiet, and the warnings.
TEST_F (RenderFixture, SaysTheSettingsItRendersWith)
{
    struct Case
    {
        std::vector<std::string> options;
        const char* standardError;
    };
    // Each case sets options and the exact standard error they must give. The cases show defaults,
    // values clamped and renamed to their labels, a state overridden by --key, two voices listed
    // in one --pitch, and Formants named only when set. They also show warnings printed before the
    // settings line, and warnings alone under --quiet.
    const Case cases[] = {
        { {}, "quintaloom-render: Blend 0.50, Detune 0.00, Pitch \"3rd Harmony +3/+4\", Key \"C  / Am\", Transient Mode "
              "\"Transient Fix On\", MonoStereo \"Mono\", Function Mode \"Normal Mode\"\n" },
        { { "--pitch", "octave down", "--key", "Em", "--blend", "1", "--detune=-0.25", "--transient-mode", "off",
            "--mono-stereo", "st", "--function-mode", "force" },
          "quintaloom-render: warning: \"Function Mode\" is \"Keyboard-Force Mode\" and no --midi is given: no key is held, so "
          "every note is forced to C; give the notes to play as a MIDI file with --midi\n"
          "quintaloom-render: Blend 1.00, Detune -0.25, Pitch \"-12\" (an octave down), Key \"G  / Em\", Transient Mode "
          "\"Transient Fix Off\", MonoStereo \"Stereo\", Function Mode \"Keyboard-Force Mode\"\n" },
        { { "--state", "0.25,0.5,0.2", "--key", "D" }, "quintaloom-render: Blend 0.25, Detune 0.00, Pitch \"0\" (unison), Key \"D  / Bm\", "
                                                      "Transient Mode \"Transient Fix On\", MonoStereo \"Mono\", Function Mode \"Normal Mode\"\n" },
        { { "--pitch", "3rd,-5", "--key", "G" }, "quintaloom-render: Blend 0.50, Detune 0.00, Pitch \"3rd Harmony +3/+4\" and \"-5\" (a fourth down), "
                                               "Key \"G  / Em\", Transient Mode \"Transient Fix On\", MonoStereo \"Mono\", Function Mode \"Normal Mode\"\n" },
        { { "--formants", "kept" }, "quintaloom-render: Blend 0.50, Detune 0.00, Pitch \"3rd Harmony +3/+4\", Key \"C  / Am\", "
                                    "Transient Mode \"Transient Fix On\", MonoStereo \"Mono\", Function Mode \"Normal Mode\", "
                                    "Formants \"Formants Kept\"\n" },
        { { "--blend", "50%", "--detune", "-20 cents", "--pitch", "3rd", "--key", "Bb", "--formants", "keep" },
          "quintaloom-render: Blend 0.50, Detune -0.20, Pitch \"3rd Harmony +3/+4\", Key \"Bb / Gm\", Transient Mode "
          "\"Transient Fix On\", MonoStereo \"Mono\", Function Mode \"Normal Mode\", Formants \"Formants Kept\"\n" },
        { { "--quiet", "--pitch", "5th", "--key", "G" }, "" },
        // Warnings remain with --quiet.
        { { "--quiet", "--pitch", "5th", "--pitch", "3rd" },
          "quintaloom-render: warning: --pitch is given 2 times (5th then 3rd): only the last, 3rd, counts; for several voices "
          "list them in one --pitch: --pitch 5th,3rd\n"
          "quintaloom-render: warning: a harmony follows the key, and no --key is given: it follows \"C  / Am\"; name the song's "
          "key, as in --key G or --key Bb\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.standardError);
        auto arguments = c.options;
        // Input and output are added after the options, so options such as "--detune=-0.25" are
        // read before the file names.
        arguments.insert (arguments.end(), { folder.path ("mono.wav"), folder.path ("out.wav") });
        const auto result = render (arguments);
        EXPECT_EQ (result.exitCode, 0);
        // An exact match, so no extra line, such as a warning, may appear beyond those listed.
        EXPECT_EQ (result.standardError, c.standardError);
    }
}

TEST_F (RenderFixture, HelpAndListDescribeTheOptions)
{
    // Help goes to standard output with exit code 0, and must name every option along with key
    // phrases of their explanations.
    const auto help = render ({ "--help" });
    EXPECT_EQ (help.exitCode, 0);
    for (const char* text : { "--blend", "--detune", "--pitch", "--key", "--transient-mode", "--mono-stereo",
                              "--detect-mode", "--function-mode", "--state", "--block-size", "--bits",
                              "--same-length", "--quiet", "--list", "--version", "--align", "--plot", "--change T:SETTING=VALUE", "(0.1 s, or the voice's delay",
                              "semitones (7, +7, -5; -12..+12; unison, octave", "(--transient-mode off", "(G, Em, F#, Gb, F#m", "unambiguous start", "(--pitch=+7)",
                              "IN... --out-dir DIR", "a list (--pitch 3rd,5th)", "--blend 50%", "--detune 15c",
                              "\"-20 cents\"", "keep or preserve", "Bb / Gm", "1:30:key=G", "(a fourth)", "only the last counts",
                              "no --key", "--midi while", "no --midi", "counts 1/voices", "two inputs of one name", "past full scale" })
        EXPECT_NE (help.standardOutput.find (text), std::string::npos) << text;

    const auto version = render ({ "--version" });
    EXPECT_EQ (version.exitCode, 0);
    // QUINTALOOM_VERSION is joined to the literals at compile time, so the line must match the
    // version the build defines.
    EXPECT_EQ (version.standardOutput, "quintaloom-render " QUINTALOOM_VERSION "\n");

    const auto list = render ({ "--list" });
    EXPECT_EQ (list.exitCode, 0);
    // --list prints each setting with its range or choices and index, and how the choices may be
    // given.
    for (const char* text : { "--detune  (\"Detune\")  -1 .. 1, default 0", "--key  (\"Key\")  default \"C  / Am\"",
                              "\n      \"-12\"\n", "2  \"Keyboard-Force Mode\"", "give semitones (7, +7, -5",
                              "give a key by name (G, Em", "give \"Mono\" or \"Stereo\", words or a start that pick one, or its index 0..1" })
        EXPECT_NE (list.standardOutput.find (text), std::string::npos) << text;
}

// --align: the voice's delay less its attack lead is dropped from the start,
// so a click comes out the lead after it went in: to the sample at unison,
// and within the one segment that the resampling stretches or squeezes it in
// when shifted. The transient fix is off, since it moves splices onto onsets
// on purpose. The dry signal
// is mixed in at the Blend by the renderer and the length stays what it was.
TEST_F (RenderFixture, AlignedOutputIsInTimeWithTheInput)
{
    // One second of silence with a single 0.9 sample at the midpoint, sample 22050, so the loudest
    // output sample marks where the click came out.
    WavAudio click;
    click.channels.push_back (std::vector<float> (44100, 0.0f));
    click.channels[0][22050] = 0.9f;
    writeInput (folder.path ("click.wav"), click);

    // A shifted voice can move the click by up to one resampled segment, so that length is the
    // tolerance for every case except unison.
    const long segment = voiceLengthsAt (44100.0).segment;
    const struct
    {
        const char* pitch;
        long tolerance;
    } clicks[] = { { "0", 0 }, { "7", segment }, { "-5", segment }, { "3rd", segment } };
    for (const auto& c : clicks)
    {
        SCOPED_TRACE (c.pitch);
        const auto wet = rendered ("click.wav", "wet.wav", { "--align", "--blend", "1", "--transient-mode", "Transient Fix Off", "--pitch", c.pitch });
        const auto& samples = wet.channels[0];
        // The loudest sample is found by absolute value, so a click that comes out negative is
        // still found.
        const auto loudest = std::max_element (samples.begin(), samples.end(), [] (float a, float b) { return std::abs (a) < std::abs (b); });
        // A pitch starting with '-' shifts down, and attackLead is asked for that direction.
        const bool down = c.pitch[0] == '-';
        // The expected position is the input's click at 22050 plus the attack lead, the only
        // offset --align leaves in.
        EXPECT_NEAR (loudest - samples.begin(), 22050 + attackLead (44100.0, false, down, false), c.tolerance);
        // Guards against a quiet output in which the loudest sample could be noise anywhere.
        EXPECT_GT (std::abs (*loudest), 0.1f);
    }

    const auto mono = readOutput (folder.path ("mono.wav"));
    const auto stereo = readOutput (folder.path ("stereo.wav"));
    WavAudio leftTwice = stereo;
    leftTwice.channels[1] = leftTwice.channels[0];
    const auto dry = rendered ("mono.wav", "dry.wav", { "--align", "--blend", "0" });
    // Aligning drops the delay without shortening the output: it has as many frames as the default
    // render.
    EXPECT_EQ (dry.frames(), rendered ("mono.wav", "plain.wav", {}).frames());
    expectSameSamples (dry, mono, mono.frames());
    expectSameSamples (rendered ("stereo.wav", "dry.wav", { "--align", "--blend", "0" }), stereo, stereo.frames());
    expectSameSamples (rendered ("stereo.wav", "dry.wav", { "--align", "--blend", "0", "--mono-stereo", "Mono" }), leftTwice, stereo.frames());

    // Half and half: the renderer's own mix of the two aligned parts.
    const auto wet = rendered ("mono.wav", "wet.wav", { "--align", "--blend", "1" });
    const auto half = rendered ("mono.wav", "half.wav", { "--align", "--blend", "0.5" });
    WavAudio mixed = half;
    // Only channel 0 is mixed, since mono.wav has one channel. Each output sample should be 0.5
    // times the input plus 0.5 times the wet part at the same index.
    for (size_t k = 0; k < mono.frames(); ++k)
        mixed.channels[0][k] = (float) (0.5 * mono.channels[0][k] + 0.5 * wet.channels[0][k]);
    // The tolerance of 1e-6 allows for rounding in the renderer's own mix compared with this one
    // in double.
    expectSameSamples (half, mixed, mono.frames(), 1e-6f);
}

// With --align the plug-in runs wet and the Blend and the dry routing are
// the renderer's: a change of them takes effect where the plug-in's own
// would, from the block holding its time, which the aligned output shows the
// voice's delay early. Each case ends in the dry input itself; a change of
// anything else leaves the Blend as asked.
TEST_F (RenderFixture, AlignedMixFollowsChangesFromTheirBlock)
{
    constexpr size_t blockSize = 256;
    // The block holding 0.3 s starts at 13230 / 256 = 51 whole blocks, which is sample 13056. The
    // aligned output shows that block the voice's delay earlier, so the change must appear from
    // 13056 minus that delay.
    const size_t from = (size_t) (0.3 * 44100.0) / blockSize * blockSize - (size_t) stemDelay (44100.0, true, false, false);
    struct Case
    {
        const char* input;
        std::vector<std::string> options;
        const char* change;
    };
    // The first three cases change Blend or routing and end in the dry input from the change on.
    // The detune case changes another setting while Blend stays at 0, so its output is the input
    // from start to end.
    const Case cases[] = {
        { "mono.wav", { "--blend", "1" }, "0.3:blend=0" },
        { "mono.wav", { "--blend", "1" }, "0.3:state=0" },
        { "stereo.wav", { "--blend", "0", "--mono-stereo", "Mono" }, "0.3:mono-stereo=Stereo" },
        { "mono.wav", { "--blend", "0" }, "0.3:detune=0.5" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.change);
        auto options = c.options;
        // A fixed block size of 256 makes the block boundary, and so `from`, predictable.
        options.insert (options.end(), { "--align", "--block-size", std::to_string (blockSize) });
        const auto input = readOutput (folder.path (c.input));
        // The expected output is the render without the change, with every channel overwritten by
        // the input from `from` to the end.
        auto expected = rendered (c.input, "without.wav", options);
        for (size_t ch = 0; ch < input.channels.size(); ++ch)
            std::copy (input.channels[ch].begin() + (long) from, input.channels[ch].end(), expected.channels[ch].begin() + (long) from);

        options.insert (options.end(), { "--change", c.change });
        // Only the input's frames are compared, the length the aligned output keeps.
        expectSameSamples (rendered (c.input, "with.wav", options), expected, input.frames());
    }
}

// JUCE's LV2 wrapper inside lilv and the renderer drive the same processor
// with the same blocks, so with --host-timing and the plug-in's own "Mono"
// they must agree to the last bit.
TEST_F (RenderFixture, RendererAndLv2HostGiveTheSameSamples)
{
    // The host finds the plug-in's bundle through LV2_PATH. The 1 replaces any value already set
    // in the environment.
    setenv ("LV2_PATH", QUINTALOOM_LV2_PATH, 1);
    for (const auto& input : { "stereo.wav", "mono.wav" })
    {
        SCOPED_TRACE (input);
        // --host-timing, "Mono", --same-length and 256-sample blocks make the renderer process as
        // the host does, so the two outputs can be compared bit for bit.
        const auto viaRenderer = rendered (input, "renderer.wav", { "--host-timing", "--mono-stereo", "Mono", "--same-length", "--block-size", "256" });
        // The host's arguments are the plug-in's URI, the block size, the input and the output
        // file.
        const auto host = runProgram (QUINTALOOM_LV2_HOST, { QUINTALOOM_LV2_URI, "256", folder.path (input), folder.path ("lv2.wav") });
        ASSERT_EQ (host.exitCode, 0) << host.standardError;
        const auto viaLv2 = readOutput (folder.path ("lv2.wav"));
        // ASSERT, because the sample comparison after it would read past the end of the shorter
        // output.
        ASSERT_EQ (viaLv2.frames(), viaRenderer.frames());
        expectSameSamples (viaLv2, viaRenderer, viaRenderer.frames());
    }
}

// The default output is the host's, its wet voice moved earlier by the delay
// the alignment drops and cut to the input's length: the alignment moves
// the voice and changes nothing in it.
TEST_F (RenderFixture, AlignedDefaultIsTheHostTimingMovedEarlier)
{
    // The delay the alignment drops from the wet voice, the same value the aligned mix test uses.
    const size_t delay = (size_t) stemDelay (44100.0, true, false, false);
    for (const auto& input : { "mono.wav", "stereo.wav" })
    {
        SCOPED_TRACE (input);
        // Both renders are fully wet, so only the voice is compared, with no dry signal mixed in.
        const auto aligned = rendered (input, "aligned.wav", { "--blend", "1" });
        auto host = rendered (input, "host.wav", { "--blend", "1", "--host-timing" });
        ASSERT_EQ (aligned.frames(), readOutput (folder.path (input)).frames());
        // The host-timed output must reach at least the delay past the aligned length, so erasing
        // the delay below leaves enough frames to compare.
        ASSERT_GE (host.frames(), aligned.frames() + delay);
        for (auto& channel : host.channels)
            channel.erase (channel.begin(), channel.begin() + (long) delay);
        expectSameSamples (aligned, host, aligned.frames());
    }
}

// A voice recorded on channel 2 alone: in "Stereo" it renders on channel 2,
// and the warning names the silent channel 1.
TEST_F (RenderFixture, StereoTakeOnChannelTwoAloneSounds)
{
    auto take = phraseAudio (2, 44100.0, 0.5);
    // Zeroing channel 0 leaves the voice on channel 2 alone, the second channel of the file.
    std::fill (take.channels[0].begin(), take.channels[0].end(), 0.0f);
    writeInput (folder.path ("right.wav"), take);

    const auto result = render ({ "--blend", "1", folder.path ("right.wav"), folder.path ("out.wav") });
    ASSERT_EQ (result.exitCode, 0) << result.standardError;
    const auto output = readOutput (folder.path ("out.wav"));
    // The loudest sample by absolute value on channel 2 shows the voice was rendered there.
    const float loudest = *std::max_element (output.channels[1].begin(), output.channels[1].end(),
                                             [] (float a, float b) { return std::abs (a) < std::abs (b); });
    EXPECT_GT (std::abs (loudest), 0.1f);
    // A stereo input defaults to "Stereo", and the settings line must say so.
    EXPECT_NE (result.standardError.find ("MonoStereo \"Stereo\""), std::string::npos) << result.standardError;
    EXPECT_NE (result.standardError.find ("warning: channel 1 of the input is silent\n"), std::string::npos) << result.standardError;
    // Nothing may mention channel 2, so no warning about dropping it appears.
    EXPECT_EQ (result.standardError.find ("channel 2"), std::string::npos) << result.standardError;
}

// A render stopped from outside (Ctrl-C, a kill) must not leave its
// temporary file beside the target.
TEST_F (RenderFixture, InterruptedRenderLeavesNoFile)
{
    // A 20 s phrase rendered one sample per block runs long enough for a signal to arrive while
    // the render is still going.
    writeInput (folder.path ("long.wav"), phraseAudio (1, 44100.0, 20.0));
    const auto before = folder.fileNames();

    // Each signal is sent to a fresh run, and each run must leave the folder as it found it.
    for (const int signalNumber : { SIGINT, SIGTERM })
    {
        SCOPED_TRACE (signalNumber);
        const std::string in = folder.path ("long.wav"), out = folder.path ("out.wav");
        // The test forks and calls execl itself rather than using runProgram, so it has the
        // child's pid and can signal it while it runs.
        const pid_t child = fork();
        ASSERT_GE (child, 0);
        if (child == 0)
        {
            // A block size of 1 makes the render slow, and --quiet keeps it from writing to
            // standard error.
            execl (QUINTALOOM_RENDER, QUINTALOOM_RENDER, "--quiet", "--block-size", "1", in.c_str(), out.c_str(), (char*) nullptr);
            // Runs only if execl fails. _exit(127) ends the child at once without running the
            // parent's test code or destructors in it.
            _exit (127);
        }
        // Waits until the temporary file is there, so the signal lands mid-render.
        for (int tries = 0; tries < 2000 && folder.fileNames().size() == before.size(); ++tries)
            usleep (1000);
        // One name more than before is the render's temporary file. Without it, the signal would
        // not land mid-render.
        ASSERT_EQ (folder.fileNames().size(), before.size() + 1) << "the render never started";
        kill (child, signalNumber);
        int status = 0;
        // waitpid collects the child's status and ensures it has exited before the folder is
        // checked.
        waitpid (child, &status, 0);
        // The child must end from the signal itself, not exit normally, after any cleanup it does.
        EXPECT_TRUE (WIFSIGNALED (status) && WTERMSIG (status) == signalNumber) << status;
        // The temporary file must be gone and no output written: the folder holds exactly the
        // names it held before.
        EXPECT_EQ (folder.fileNames(), before);
    }
}
