// The renderer's command line and how its values reach the parameters.

#include "render/AssumptionWarnings.h"
#include "render/ChoiceMatching.h"
#include "render/ParameterSettings.h"
#include "render/PlotSettings.h"
#include "render/RenderOptions.h"
#include "render/SettingChanges.h"
#include "render/StateText.h"
#include "render/VoiceList.h"
#include "render/ToolError.h"

#include "engine/PitchEngine.h"

#include "ToolRunner.h"

#include <gtest/gtest.h>

namespace
{
// A gtest fixture: each TEST_F gets a new one, so settings a test applies to `engine` never reach
// the next test. `lists` is declared before `engine`, so it is constructed first and destroyed
// after it, and it outlives every engine set up against it here.
struct EngineFixture : ::testing::Test
{
    // The engine is set up in the constructor, before any test body, so `parameterOptionNames
    // (engine)` and `valueFor` read a ready engine.
    EngineFixture() { engine.setup (44100.0, nullptr, lists); }

    // Gives the value a setter would get from `text` for the parameter at `index`; "option" stands
    // in the setting's name slot, where a usage error names the option. For example, PitchIndex
    // with "+3" gives 9 and DetuneIndex with "0.5" gives 0.75.
    float valueFor (int index, const std::string& text)
    {
        // `parameters` is indexed by size_t, so the int index from the *Index constants is cast
        // first.
        return setterValueFor (*engine.parameters[(size_t) index], { index, "option", text });
    }

    // The --change options read as the renderer reads them before it opens
    // anything: parsed against the real option names, then resolved.
    std::vector<ResolvedChange> changesFrom (std::vector<std::string> arguments)
    {
        // parseRenderOptions refuses a command line without exactly an INPUT and an OUTPUT
        // ("expected an INPUT and an OUTPUT"), so two file names are appended; without them every
        // case would fail as a usage error before any change is read.
        arguments.insert (arguments.end(), { "in.wav", "out.wav" });
        // Parsing reads each --change's time, setting and value text; resolveChanges then gives
        // each one its setter value or state text. A bad change throws ToolError from one of the
        // two steps, and BadChangesAreUsageErrorsNamingThem relies on that.
        return resolveChanges (engine, parseRenderOptions (arguments, parameterOptionNames (engine)).changes);
    }

    // The voices a command line starts the render with: the state, then
    // each voice's settings, on fresh engines.
    struct Voices
    {
        // The parsed command line, kept so a test can hand its settings and changes to
        // settingsLine or assumptionWarnings.
        RenderOptions options;
        // Each voice's engine is held by unique_ptr, so the engine stays at one address while the
        // vector grows; `models` keeps raw pointers to these engines.
        std::vector<std::unique_ptr<PitchEngine>> engines;
        // Pointers into `engines`. They are valid only while this Voices lives, so the whole
        // struct is returned together.
        VoiceModels models;
    };
    // Builds one fresh engine per voice in the order the renderer uses: set up, then the --state
    // text if one is given, then that voice's settings. Settings come last, so a parameter named
    // both in the state and on the command line takes the command line's value.
    std::unique_ptr<Voices> voicesFrom (std::vector<std::string> arguments)
    {
        arguments.insert (arguments.end(), { "in.wav", "out.wav" });
        auto voices = std::make_unique<Voices>();
        voices->options = parseRenderOptions (arguments, parameterOptionNames (engine));
        // settingsPerVoice splits a listed --pitch into one settings list per voice. For example,
        // "--pitch 3rd,5th" gives two lists and two engines; with no list there is one.
        for (const auto& settings : settingsPerVoice (voices->options.settings))
        {
            // A new engine for each voice, not the fixture's, so voices share no parameter state;
            // only the ChoiceLists are shared.
            voices->engines.push_back (std::make_unique<PitchEngine>());
            auto& voice = *voices->engines.back();
            voice.setup (44100.0, nullptr, lists);
            // `state` is an optional text, handed to readState as a pointer and a length.
            if (voices->options.state)
                voice.readState (voices->options.state->c_str(), (int) voices->options.state->size());
            applySettings (voice, settings);
            // Stored after the voice is fully set, so each model already holds everything this
            // command line asks of it.
            voices->models.push_back (&voice);
        }
        return voices;
    }

    ChoiceLists lists;
    PitchEngine engine;
};

// Parses against four names only. A setting's index is its name's position in this list: --key
// gives index 3 and --blend gives index 0, as ValuesFlagsAndFiles checks. Options such as
// --formants are unknown here.
RenderOptions parse (const std::vector<std::string>& arguments)
{
    return parseRenderOptions (arguments, { "blend", "detune", "pitch", "key" });
}

// The call must fail with a usage error whose message holds `message`.
template <typename Call>
void expectUsageError (Call call, const std::string& message)
{
    // Passes only when the call throws ToolError. A normal return records a non-fatal failure, and
    // any other exception leaves this function, so gtest reports the whole test as failed.
    try
    {
        call();
        ADD_FAILURE() << "accepted; wanted " << message;
    }
    catch (const ToolError& error)
    {
        // Both checks must hold: the exit code is the usage code, and the message contains
        // `message` as a substring. Cases can therefore give just a telling fragment, such as "not
        // '12x'".
        EXPECT_EQ (error.exitCode, usageErrorCode) << error.what();
        EXPECT_NE (std::string (error.what()).find (message), std::string::npos) << error.what();
    }
}
} // namespace

// Choices as people say them, against the plug-in's own choice texts.
TEST (ChoiceMatching, ChoicesAsPeopleSayThem)
{
    // One text as a user would type it, and the choice index it must match for that parameter.
    struct Case
    {
        int parameter;
        const char* given;
        int expected;
    };
    // For Pitch, a number n gives index 6+n when up ("0" is 6, "+7" is 13, "12" is 18) and 18+|n|
    // when down ("-5" is 23, "-12" is 30); the 2nd to 7th harmonies are 0 to 5. For Key, a major
    // and its relative minor share an index: "G" and "Em" are 7, and "A minor" is 0 like "C".
    const Case cases[] = {
        // "Pitch": numbers are semitones; harmonies by degree or label.
        { PitchIndex, "7", 13 }, { PitchIndex, "+7", 13 }, { PitchIndex, "12", 18 }, { PitchIndex, "0", 6 },
        { PitchIndex, "-5", 23 }, { PitchIndex, "-12", 30 }, { PitchIndex, "+0", 6 },
        { PitchIndex, "3rd", 1 }, { PitchIndex, "3rd Harmony", 1 }, { PitchIndex, " 3RD   harmony ", 1 },
        { PitchIndex, "3rd Harmony +3/+4", 1 }, { PitchIndex, "2nd", 0 }, { PitchIndex, "7th harmony +10/+11", 5 },
        { PitchIndex, "second", 0 }, { PitchIndex, "third", 1 }, { PitchIndex, "Fourth", 2 }, { PitchIndex, "fifth", 3 },
        { PitchIndex, "sixth harmony", 4 }, { PitchIndex, "seventh", 5 }, { PitchIndex, "harmony 3rd", 1 },
        { PitchIndex, "octave", 18 }, { PitchIndex, "Octave Up", 18 }, { PitchIndex, "+octave", 18 },
        { PitchIndex, "octave down", 30 }, { PitchIndex, "-octave", 30 }, { PitchIndex, "unison", 6 },
        // "Key": note names, sharps and flats, majors and minors.
        { KeyIndex, "G", 7 }, { KeyIndex, "g", 7 }, { KeyIndex, "Em", 7 }, { KeyIndex, "F#", 6 }, { KeyIndex, "Gb", 6 },
        { KeyIndex, "F#m", 9 }, { KeyIndex, "Gbm", 9 }, { KeyIndex, "Bb", 10 }, { KeyIndex, "bbm", 1 },
        { KeyIndex, "Cb", 11 }, { KeyIndex, "E#", 5 }, { KeyIndex, "A minor", 0 }, { KeyIndex, "D major", 2 },
        { KeyIndex, "G  / Em", 7 }, { KeyIndex, "g / em", 7 }, { KeyIndex, "11", 11 }, { KeyIndex, "C", 0 },
        // The others: text, an unambiguous start, or the index.
        { MonoStereoIndex, "STEREO", 1 }, { MonoStereoIndex, "st", 1 }, { MonoStereoIndex, "1", 1 },
        { TransientModeIndex, "transient fix off", 0 }, { TransientModeIndex, "0", 0 },
        { FunctionModeIndex, "keyboard-f", 2 }, { FunctionModeIndex, "normal", 0 },
        { DetectModeIndex, "no", 1 }, { DetectModeIndex, "tuner", 0 },
        // ... or by words of the text that no other choice holds.
        { TransientModeIndex, "off", 0 }, { TransientModeIndex, "ON", 1 }, { TransientModeIndex, "fix on", 1 },
        { FunctionModeIndex, "force", 2 }, { FunctionModeIndex, "modu", 1 }, { FunctionModeIndex, "force mode", 2 },
        { FunctionModeIndex, "keyboard force", 2 }, { MonoStereoIndex, "mono", 0 },
    };
    // The given text is quoted in the failure message, so cases whose leading or trailing blanks
    // matter, such as " 3RD   harmony ", show them.
    for (const auto& c : cases)
        EXPECT_EQ (matchChoice (c.parameter, c.given, "option"), c.expected) << '"' << c.given << '"';
}

// A text that matches nothing, or matches more than one choice, is a usage error, and the message
// says which it was.
TEST (ChoiceMatching, UnknownOrAmbiguousTextsSayWhy)
{
    struct Case
    {
        int parameter;
        const char* given;
        const char* message;
    };
    // "13" and "-13" lie past the ±12 range that Pitch's numbers cover, while "12" for Key lies
    // past the last key index, 11. A word that several choices hold, such as "harmony", lists
    // every choice it could mean, in choice order.
    const Case cases[] = {
        { PitchIndex, "13", "past the widest interval" }, { PitchIndex, "-13", "past the widest interval" },
        { PitchIndex, "3r", "semitones (7, +7, -5" }, { PitchIndex, "8th", "no choice '8th'" }, { PitchIndex, "", "no choice" },
        { PitchIndex, "eighth", "no choice 'eighth'" }, { PitchIndex, "third fifth", "no choice" },
        { PitchIndex, "harmony", "could mean \"2nd Harmony +2/+1\", \"3rd Harmony +3/+4\", \"4th Harmony +4/+5\", "
                                 "\"5th Harmony +6/+7\", \"6th Harmony +8/+9\" or \"7th Harmony +10/+11\"" },
        { KeyIndex, "H", "key by name (G, Em" }, { KeyIndex, "Gx", "no choice" }, { KeyIndex, "12", "no choice" },
        { FunctionModeIndex, "keyboard", "could mean \"Keyboard-Modu Mode\" or \"Keyboard-Force Mode\"" },
        { TransientModeIndex, "transient fix o", "could mean \"Transient Fix Off\" or \"Transient Fix On\"" },
        { TransientModeIndex, "fix", "could mean \"Transient Fix Off\" or \"Transient Fix On\"" },
        { TransientModeIndex, "fix up", "\"Transient Fix Off\" or \"Transient Fix On\", words or a start that pick one" },
        { FunctionModeIndex, "mode", "could mean \"Normal Mode\", \"Keyboard-Modu Mode\" or \"Keyboard-Force Mode\"" },
        { DetectModeIndex, "display", "could mean \"Tuner Display\" or \"No Display\"" },
        { MonoStereoIndex, "2", "index 0..1" },
    };
    // The lambda captures `c` by reference; that is enough because it runs inside
    // expectUsageError, before the loop moves on.
    for (const auto& c : cases)
        expectUsageError ([&c] { matchChoice (c.parameter, c.given, "option"); }, c.message);
}

// The option names come from the engine's parameters, one per parameter and in index order, so the
// list starts with blend, detune, pitch, key, as in `parse`.
TEST (ParameterOptionNames, FollowTheParameterNames)
{
    // A local engine, not the fixture's, so this test checks an engine just set up.
    ChoiceLists lists;
    PitchEngine engine;
    engine.setup (44100.0, nullptr, lists);
    const std::vector<std::string> expected = { "blend", "detune", "pitch", "key", "transient-mode",
                                                "mono-stereo", "detect-mode", "function-mode", "formants" };
    EXPECT_EQ (parameterOptionNames (engine), expected);
}

// Blend's setter value is the number itself. Detune maps -1..1 onto 0..1 as (x+1)/2: -1 gives 0, 0
// gives 0.5 and 0.5 gives 0.75. Choice parameters give their choice index as a float, so "+3"
// gives 9 and "3rd harmony +3/+4" gives 1.
TEST_F (EngineFixture, SetterValuesPerParameterKind)
{
    struct Case
    {
        int index;
        const char* text;
        float expected;
    };
    const Case cases[] = {
        { BlendIndex, "0", 0.0f }, { BlendIndex, "0.25", 0.25f }, { BlendIndex, "1", 1.0f },
        { DetuneIndex, "-1", 0.0f }, { DetuneIndex, "0", 0.5f }, { DetuneIndex, "0.5", 0.75f },
        { PitchIndex, "+3", 9.0f }, { PitchIndex, "3", 9.0f }, { PitchIndex, "0", 6.0f },
        { PitchIndex, "-12", 30.0f }, { PitchIndex, "3rd harmony +3/+4", 1.0f },
        { KeyIndex, "g / em", 7.0f }, { KeyIndex, "11", 11.0f },
        { FunctionModeIndex, "keyboard-modu mode", 1.0f }, { MonoStereoIndex, "STEREO", 1.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ (valueFor (c.index, c.text), c.expected) << c.index << " " << c.text;
}

// Each text must be refused as a usage error. Blend refuses values outside 0..1, "nan" and the
// empty text; Pitch refuses "3.5" (not whole), "+13" (past ±12) and "31" (past the last index, 30,
// which "-12" reaches).
TEST_F (EngineFixture, BadValuesAreUsageErrors)
{
    const std::pair<int, const char*> cases[] = {
        { BlendIndex, "1.01" }, { BlendIndex, "-0.1" }, { BlendIndex, "nan" }, { BlendIndex, "" },
        { DetuneIndex, "1.5" }, { PitchIndex, "31" }, { PitchIndex, "+13" }, { KeyIndex, "H" }, { PitchIndex, "3.5" },
    };
    for (const auto& [index, text] : cases)
    {
        try
        {
            valueFor (index, text);
            ADD_FAILURE() << "accepted " << text;
        }
        catch (const ToolError& error)
        {
            EXPECT_EQ (error.exitCode, usageErrorCode) << text;
        }
    }
}

// applySettings checks every setting before it changes any. With a bad key last, the blend before
// it must not have been applied, so the written state is identical to the one taken before.
TEST_F (EngineFixture, OneBadSettingChangesNothing)
{
    const std::string before = engine.writeState();
    EXPECT_THROW (applySettings (engine, { { BlendIndex, "blend", "0.1" }, { KeyIndex, "key", "H" } }), ToolError);
    EXPECT_EQ (engine.writeState(), before);

    applySettings (engine, { { BlendIndex, "blend", "0.1" }, { KeyIndex, "key", "D" } });
    // Compared with 0.1f widened to double, not with the double 0.1, because the stored normalised
    // value comes from a float setter value.
    EXPECT_EQ (engine.parameters[BlendIndex]->normalised.load(), (double) 0.1f);
    // Key "D" selects choice index 2, read from the parameter's atomic choice index.
    EXPECT_EQ (engine.parameters[KeyIndex]->choiceIndex.load(), 2);
}

// The picture's title names the channel it draws, shows a key with one
// blank and names the Formants choice either way; a scale is shaded where a harmony follows the key or --key, or a
// change of the key, asked for one.
TEST_F (EngineFixture, PlotTitleAndShadedKey)
{
    // A command line, the channel count of the take, the title it must give and whether the scale
    // is shaded.
    struct Case
    {
        std::vector<std::string> arguments;
        int channels;
        const char* title;
        bool shaded;
    };
    // The title starts with the file's base name, adds "channel 1 of 2" only when the take has
    // more than one channel, and shows the key as "C / Am" with one blank. It shows the starting
    // settings: "--change 1:key=G" still titles Key C / Am but shades, while "--pitch -12" with no
    // key, or "--pitch 7" with only a blend change, does not shade.
    const Case cases[] = {
        { {}, 1, "take.wav: Blend 0.50, Detune 0.00, Pitch 3rd Harmony +3/+4, Key C / Am, Transient Fix On, Mono, Normal Mode, Formants Shifted", true },
        { { "--key", "Em", "--mono-stereo", "stereo" }, 2,
          "take.wav, channel 1 of 2: Blend 0.50, Detune 0.00, Pitch 3rd Harmony +3/+4, Key G / Em, Transient Fix On, Stereo, Normal Mode, Formants Shifted", true },
        { { "--pitch", "-12" }, 2,
          "take.wav, channel 1 of 2: Blend 0.50, Detune 0.00, Pitch -12, Key C / Am, Transient Fix On, Mono, Normal Mode, Formants Shifted", false },
        { { "--pitch", "7", "--key", "D", "--blend", "1" }, 1,
          "take.wav: Blend 1.00, Detune 0.00, Pitch +7, Key D / Bm, Transient Fix On, Mono, Normal Mode, Formants Shifted", true },
        // A change of the key shades the scale, following the change.
        { { "--pitch", "7", "--change", "1:key=G" }, 1,
          "take.wav: Blend 0.50, Detune 0.00, Pitch +7, Key C / Am, Transient Fix On, Mono, Normal Mode, Formants Shifted", true },
        { { "--pitch", "7", "--change", "1:blend=1" }, 1,
          "take.wav: Blend 0.50, Detune 0.00, Pitch +7, Key C / Am, Transient Fix On, Mono, Normal Mode, Formants Shifted", false },
        { { "--formants", "kept" }, 1,
          "take.wav: Blend 0.50, Detune 0.00, Pitch 3rd Harmony +3/+4, Key C / Am, Transient Fix On, Mono, Normal Mode, Formants Kept", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.title);
        // A fresh engine per case, so one case's settings do not carry into the next.
        PitchEngine fresh;
        fresh.setup (44100.0, nullptr, lists);
        auto arguments = c.arguments;
        // A path with folders, so the test checks that the title keeps only "take.wav".
        arguments.insert (arguments.end(), { "some/folder/take.wav", "out.wav" });
        const auto options = parseRenderOptions (arguments, parameterOptionNames (fresh));
        applySettings (fresh, options.settings);
        EXPECT_EQ (plotTitle ({ &fresh }, options.input, c.channels), c.title);
        // shadesKey sees the parsed options as well as the engine, since only the options show a
        // --key given or a key change.
        EXPECT_EQ (shadesKey ({ &fresh }, options), c.shaded);
    }
}

// Options may come before, between or after the two file names. Settings are kept in command-line
// order: --key comes first with index 3, then --blend with index 0. --state is kept as raw text
// here, without being checked.
TEST (RenderOptionsParsing, ValuesFlagsAndFiles)
{
    const auto options = parse ({ "--key", "g / em", "in.wav", "--block-size", "64", "--bits", "24", "--same-length",
                                  "--quiet", "--state", "0.1,0.5", "--blend", "0", "out.flac" });
    EXPECT_EQ (options.input, "in.wav");
    EXPECT_EQ (options.output, "out.flac");
    EXPECT_EQ (options.blockSize, 64);
    EXPECT_EQ (options.bits, 24);
    EXPECT_TRUE (options.sameLength);
    EXPECT_TRUE (options.quiet);
    EXPECT_EQ (options.state, std::optional<std::string> ("0.1,0.5"));
    ASSERT_EQ (options.settings.size(), 2u);
    EXPECT_EQ (options.settings[0].index, 3);
    EXPECT_EQ (options.settings[0].value, "g / em");
    EXPECT_EQ (options.settings[1].index, 0);

    // The defaults with only two files: block size 512, bits 0, no --same-length and no state.
    const auto defaults = parse ({ "in.wav", "out.wav" });
    EXPECT_EQ (defaults.blockSize, 512);
    EXPECT_EQ (defaults.bits, 0);
    EXPECT_FALSE (defaults.sameLength);
    EXPECT_FALSE (defaults.state.has_value());

    // "--" ends the options, so a file name that starts with "-" is taken as the input.
    EXPECT_EQ (parse ({ "--", "-odd name.wav", "out.wav" }).input, "-odd name.wav");
    // With --out-dir every file name is an input, and the folder replaces the OUTPUT.
    const auto many = parse ({ "a.wav", "--out-dir", "renders", "b.flac", "c.wav" });
    EXPECT_EQ (many.inputs, (std::vector<std::string> { "a.wav", "b.flac", "c.wav" }));
    EXPECT_EQ (many.outputFolder, std::optional<std::string> ("renders"));
    // --help, -h, --list and --version are accepted with no file names at all.
    EXPECT_TRUE (parse ({ "--help" }).help);
    EXPECT_TRUE (parse ({ "-h" }).help);
    EXPECT_TRUE (parse ({ "--list" }).list);
    EXPECT_TRUE (parse ({ "--version" }).version);
}

// --gain as a musician writes decibels, with or without the unit.
TEST (RenderOptionsParsing, GainInDecibels)
{
    // Each text with its decibels: a sign is optional and the unit "dB" may have any case, with or
    // without a blank.
    const std::pair<const char*, double> cases[] = {
        { "-3.3", -3.3 }, { "-3.3dB", -3.3 }, { "-3.3 dB", -3.3 }, { "+2DB", 2.0 }, { "-60", -60.0 }, { "24db", 24.0 },
    };
    for (const auto& [text, decibels] : cases)
    {
        SCOPED_TRACE (text);
        // Both the separate form and the "--gain=" form must give the same decibels, compared as
        // doubles.
        EXPECT_DOUBLE_EQ (parse ({ "--gain", text, "in.wav", "out.wav" }).gainDecibels, decibels);
        EXPECT_DOUBLE_EQ (parse ({ std::string ("--gain=") + text, "in.wav", "out.wav" }).gainDecibels, decibels);
    }
    // Without --gain the gain is exactly 0 dB.
    EXPECT_EQ (parse ({ "in.wav", "out.wav" }).gainDecibels, 0.0);
}

// With --out-dir, --plot names a folder of pictures and --format the outputs' format.
TEST (RenderOptionsParsing, ManyFilesTakeAFormatAndAPictureFolder)
{
    // Alongside --out-dir, --plot names a folder for pictures and --format the outputs' format;
    // --format may sit between the input names.
    const auto options = parse ({ "--plot", "pictures", "a.wav", "--format", "flac", "b.wav", "--out-dir", "renders" });
    EXPECT_EQ (options.inputs, (std::vector<std::string> { "a.wav", "b.wav" }));
    EXPECT_EQ (options.plotFile, std::optional<std::string> ("pictures"));
    EXPECT_EQ (options.outputFormatName, std::optional<std::string> ("flac"));
}

// --option=value works for every option; a value may then start with --.
TEST (RenderOptionsParsing, ValuesAfterAnEqualsSign)
{
    // After "=", the value is taken as it stands, even when it starts with "--"
    // ("--midi=--odd.mid"). --align takes no value, so "in.wav" after it is a file.
    const auto options = parse ({ "--pitch=+7", "--key=F#m", "--block-size=64", "--midi=--odd.mid", "--state=0.5",
                                  "--plot=p.png", "--align", "in.wav", "out.wav" });
    ASSERT_EQ (options.settings.size(), 2u);
    EXPECT_EQ (options.settings[0].value, "+7");
    EXPECT_EQ (options.settings[1].value, "F#m");
    EXPECT_EQ (options.blockSize, 64);
    EXPECT_EQ (options.midiFile, std::optional<std::string> ("--odd.mid"));
    EXPECT_EQ (options.state, std::optional<std::string> ("0.5"));
    EXPECT_EQ (options.plotFile, std::optional<std::string> ("p.png"));
    EXPECT_TRUE (options.align);
    // "--blend=" gives an empty value without a parse error; the value is refused later, when it
    // is read (see BadValuesAreUsageErrors).
    EXPECT_EQ (parse ({ "--blend=", "in.wav", "out.wav" }).settings[0].value, "");
    // A value that starts with a single "-", such as "-0.5", is still taken as the value of
    // --detune and not as an option.
    EXPECT_EQ (parse ({ "--detune", "-0.5", "in.wav", "out.wav" }).settings[0].value, "-0.5");
}

// The 48 bytes are the text and a final NUL byte, and the text read back from the file has no NUL.
// The 8 passed to stateTextFor is the most values allowed: one value passes, nine are refused.
TEST (StateText, TheTextOrAFileHoldingIt)
{
    const ScratchFolder folder;
    writeText (folder.path ("saved.state"), std::string ("0.250,0.500,0.033,0.000,1.000,0.000,0.000,0.000\0", 48));
    EXPECT_EQ (stateTextFor (folder.path ("saved.state"), 8), "0.250,0.500,0.033,0.000,1.000,0.000,0.000,0.000");
    EXPECT_EQ (stateTextFor ("0.000", 8), "0.000");
    EXPECT_EQ (stateTextFor ("1,0.5,0", 8), "1,0.5,0");

    // Refused: an empty value, a value outside 0..1, "nan", a trailing blank, an exponent such as
    // "0.5e1", and a name that is neither a file nor values. Each message names the value by its
    // position, counting from 1.
    const std::pair<const char*, const char*> refused[] = {
        { "garbage", "value 1 is 'garbage'" }, { "0.5,,0.5", "value 2 is ''" }, { "0.5,2", "value 2 is '2'" },
        { "0.5,nan", "value 2 is 'nan'" }, { "", "value 1 is ''" }, { "0,0,0,0,0,0,0,0,0", "9 values" },
        { "0.5 ", "value 1 is '0.5 '" },
        { "nosuch.txt", "--state: no such file: nosuch.txt" }, { "0.5e1", "value 1 is '0.5e1'" },
    };
    // `text` is a structured binding, so it is copied into a named capture; before C++20 a lambda
    // cannot capture a structured binding.
    for (const auto& [text, message] : refused)
        expectUsageError ([text = text] { stateTextFor (text, 8); }, message);
}

// Each mistake is a usage error that says what was wrong and, for a slip of
// the fingers, what was meant.
TEST (RenderOptionsParsing, UsageErrorsSayWhatWasMeant)
{
    // A command line and a fragment that its usage error's message must contain.
    struct Case
    {
        std::vector<std::string> arguments;
        const char* message;
    };
    // A near miss of an option name gets a suggestion ("--pich" gives --pitch, "--blocksize" gives
    // --block-size), while "-q" and "--bogus" get only "try --help". A value that looks like a
    // file name, or an option taken as a value, is named in the message.
    const Case cases[] = {
        { { "--bogus", "in.wav", "out.wav" }, "unknown option '--bogus' (try --help)" },
        { { "-q", "in.wav", "out.wav" }, "unknown option '-q' (try --help)" },
        { { "--pich", "3", "in.wav", "out.wav" }, "unknown option '--pich'; did you mean --pitch?" },
        { { "--blnd=1", "in.wav", "out.wav" }, "unknown option '--blnd'; did you mean --blend?" },
        { { "--quite", "in.wav", "out.wav" }, "did you mean --quiet?" },
        { { "--blocksize", "64", "in.wav", "out.wav" }, "did you mean --block-size?" },
        { { "--kee", "G", "in.wav", "out.wav" }, "did you mean --key?" },
        { { "--bogus=1", "in.wav", "out.wav" }, "unknown option '--bogus' (try --help)" },
        { { "in.wav" }, "expected an INPUT and an OUTPUT" },
        { { "in.wav", "out.wav", "extra.wav" }, "expected an INPUT and an OUTPUT" },
        { { "in.wav", "out.wav", "--key" }, "--key needs a value" },
        { { "--blend", "in.wav", "out.wav" }, "--blend needs a value; in.wav is a file name" },
        { { "--pitch", "take 2.flac", "in.wav", "out.wav" }, "--pitch needs a value; take 2.flac is a file name" },
        { { "--block-size", "0", "in.wav", "out.wav" }, "--block-size wants a whole number from 1 to 65536, not '0'" },
        { { "--block-size", "65537", "in.wav", "out.wav" }, "not '65537'" },
        { { "--block-size", "12x", "in.wav", "out.wav" }, "not '12x'" },
        { { "--bits", "8", "in.wav", "out.wav" }, "--bits wants 16, 24 or 32" },
        { { "--midi", "--quiet", "in.wav", "out.wav" }, "--midi needs a value, not the option --quiet" },
        { { "--key", "--blend", "0", "in.wav", "out.wav" }, "--key needs a value, not the option --blend" },
        { { "--quiet=yes", "in.wav", "out.wav" }, "--quiet takes no value" },
        { { "--out-dir", "renders" }, "--out-dir renders: name the input files to render into it" },
        { { "--gain", "-61", "in.wav", "out.wav" }, "--gain wants decibels from -60 to +24 (-3.3 or -3.3dB), not '-61'" },
        { { "--gain", "24.1dB", "in.wav", "out.wav" }, "not '24.1dB'" },
        { { "--gain", "-3 dBFS", "in.wav", "out.wav" }, "not '-3 dBFS'" },
        { { "--gain", "dB", "in.wav", "out.wav" }, "not 'dB'" },
        { { "--gain", "quieter", "in.wav", "out.wav" }, "not 'quieter'" },
        { { "--format", "flac", "in.wav", "out.wav" }, "--format names the format of the files --out-dir writes" },
    };
    // Each case runs `parse` inside the lambda, so the throw comes from parsing alone.
    for (const auto& c : cases)
        expectUsageError ([&c] { parse (c.arguments); }, c.message);
    // Settings that merely hold a dot are no file names.
    EXPECT_EQ (parse ({ "--blend", "0.5", "--pitch", "3rd Harmony +3/+4", "in.wav", "out.wav" }).settings.size(), 2u);
}

// --pitch with a list: one voice per value, each with every other setting
// as given; the last --pitch is the one that counts.
TEST (VoiceList, OneVoicePerListedPitch)
{
    // A setting carried unchanged into every voice.
    const ParameterSetting blend { BlendIndex, "blend", "1" };
    struct Case
    {
        std::vector<ParameterSetting> settings;
        size_t listedAt; // the setting that holds each voice's pitch
        std::vector<std::string> pitches; // each voice's; empty: one voice, as given
    };
    // The blanks around each listed item are trimmed and the blanks inside are kept, so " 5th
    // harmony " gives "5th harmony". With two --pitch settings only the last one is split; the
    // earlier "3,5" stays in every voice as given.
    const Case cases[] = {
        { { blend }, 0, {} },
        { { { PitchIndex, "pitch", "3rd" }, blend }, 0, { "3rd" } },
        { { { PitchIndex, "pitch", "3rd,5th" }, blend }, 0, { "3rd", "5th" } },
        { { blend, { PitchIndex, "pitch", " 3rd , 5th harmony ,octave down " } }, 1, { "3rd", "5th harmony", "octave down" } },
        { { { PitchIndex, "pitch", "3,5" }, { PitchIndex, "pitch", "-5,7" } }, 1, { "-5", "7" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::PrintToString (c.pitches));
        const auto voices = settingsPerVoice (c.settings);
        // A setting list without a pitch list still gives exactly one voice, so the count is at
        // least 1.
        ASSERT_EQ (voices.size(), std::max<size_t> (1, c.pitches.size()));
        for (size_t v = 0; v < voices.size(); ++v)
        {
            // The expected list for voice v is the given settings with only the listed setting's
            // value replaced.
            auto expected = c.settings;
            if (! c.pitches.empty())
                expected[c.listedAt].value = c.pitches[v];
            ASSERT_EQ (voices[v].size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i)
            {
                EXPECT_EQ (voices[v][i].index, expected[i].index);
                EXPECT_EQ (voices[v][i].value, expected[i].value);
            }
        }
    }
    // An empty item is refused wherever it falls: between two commas, at the end, at the start, or
    // as blanks only.
    for (const auto* list : { "3rd,,5th", "3rd,", ",3rd", " , " })
        expectUsageError ([list] { settingsPerVoice ({ { PitchIndex, "pitch", list } }); }, "a value is missing; list one value per voice");
}

// A change of the pitch, or of a state, which holds one, would give every
// voice one pitch; any other change applies to them all.
TEST_F (EngineFixture, ChangesThatSeveralVoicesTake)
{
    // A blend change and a key change fit three voices, since every voice can take the same value.
    const auto changes = parseRenderOptions ({ "--change", "1:blend=0", "--change", "2:key=G", "in.wav", "out.wav" },
                                             parameterOptionNames (engine)).changes;
    EXPECT_NO_THROW (checkChangesFitVoices (changes, 3));
    // A pitch change, or a state change (which holds a pitch), passes with one voice but is
    // refused with two, and the message names the change and the voice count.
    for (const auto* change : { "1:pitch=5th", "1:state=0.5" })
    {
        const auto refused = parseRenderOptions ({ "--change", change, "in.wav", "out.wav" }, parameterOptionNames (engine)).changes;
        EXPECT_NO_THROW (checkChangesFitVoices (refused, 1));
        expectUsageError ([&refused] { checkChangesFitVoices (refused, 2); }, std::string ("--change ") + change + ": with 2 voices");
    }
}

// --change TIME:SETTING=VALUE: any setting option's name or "state", the
// value as that option takes it, kept in command-line order.
TEST_F (EngineFixture, ChangesReadTheirTimeSettingAndValue)
{
    // A change and what it must resolve to: for a parameter, its setter value with an empty state
    // text; for "state", no parameter, setter value 0 and the state text.
    struct Case
    {
        std::vector<std::string> arguments;
        double seconds;
        std::optional<int> parameter;
        float setterValue;
        const char* stateText;
    };
    // Detune -0.3 resolves to (−0.3+1)/2 = 0.35; "1e-3" is accepted as a time, giving 0.001 s. A
    // key text with doubled blanks still resolves to 7.
    const Case cases[] = {
        { { "--change", "4.5:pitch=5th" }, 4.5, PitchIndex, 3.0f, "" },
        { { "--change", "2:key=G" }, 2.0, KeyIndex, 7.0f, "" },
        { { "--change", "3:detune=-0.3" }, 3.0, DetuneIndex, 0.35f, "" },
        { { "--change=1.5:mono-stereo=Stereo" }, 1.5, MonoStereoIndex, 1.0f, "" },
        { { "--change", "0.25:function-mode=keyboard-f" }, 0.25, FunctionModeIndex, 2.0f, "" },
        { { "--change", "1e-3:key=g  / em" }, 0.001, KeyIndex, 7.0f, "" },
        { { "--change", "0:blend=1" }, 0.0, BlendIndex, 1.0f, "" },
        { { "--change", "7:state=1,0.5,0.1" }, 7.0, std::nullopt, 0.0f, "1,0.5,0.1" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.back());
        const auto changes = changesFrom (c.arguments);
        ASSERT_EQ (changes.size(), 1u);
        EXPECT_EQ (changes[0].given.seconds, c.seconds);
        EXPECT_EQ (changes[0].given.parameter, c.parameter);
        EXPECT_FLOAT_EQ (changes[0].setterValue, c.setterValue);
        EXPECT_EQ (changes[0].stateText, c.stateText);
    }

    // Only --change options become changes, and they keep command-line order; the "--pitch 3rd"
    // between them is a setting. Each label is setting=value as written.
    const auto inOrder = changesFrom ({ "--change", "2:pitch=7", "--pitch", "3rd", "--change", "1:key=D", "--change=2:pitch=5th" });
    ASSERT_EQ (inOrder.size(), 3u);
    EXPECT_EQ (inOrder[0].label(), "pitch=7");
    EXPECT_EQ (inOrder[1].label(), "key=D");
    EXPECT_EQ (inOrder[2].label(), "pitch=5th");
}

// A musician's units, words and times: a change reads its value as the
// option does, so each case checks the option's reading and the time's.
TEST_F (EngineFixture, MusiciansUnitsWordsAndTimes)
{
    // The same mapping as the Detune setter, from -1..1 semitones onto 0..1: 15 cents is 0.15
    // semitones, which gives 0.575.
    const auto detune = [] (double semitones) { return (float) ((semitones + 1.0) / 2.0); };
    struct Case
    {
        const char* change;
        double seconds;
        int parameter;
        float setterValue;
    };
    // Times may be seconds, minutes:seconds or hours:minutes:seconds: "1:30" is 90, "0:01:30.25"
    // is 90.25 and "1:02:03" is 3600+120+3 = 3723. Setting names match in any case, and blend
    // percentages divide by 100.
    const Case cases[] = {
        // "Blend" as the wet share the editor shows; 0..1 still works.
        { "0:blend=50%", 0.0, BlendIndex, 0.5f }, { "1:blend=74 % wet", 1.0, BlendIndex, 0.74f },
        { "1:blend=100 percent", 1.0, BlendIndex, 1.0f }, { "1:blend=0.25", 1.0, BlendIndex, 0.25f },
        // "Detune" in cents; a plain number is still semitones.
        { "1:detune=15c", 1.0, DetuneIndex, detune (0.15) }, { "1:detune=-20 cents", 1.0, DetuneIndex, detune (-0.2) },
        { "1:detune=+23 cents", 1.0, DetuneIndex, detune (0.23) }, { "1:detune=1 cent", 1.0, DetuneIndex, detune (0.01) },
        { "1:detune=-0.5", 1.0, DetuneIndex, detune (-0.5) },
        // "Formants" by the words people use.
        { "1:formants=keep", 1.0, FormantsIndex, 1.0f }, { "1:formants=Preserve", 1.0, FormantsIndex, 1.0f },
        { "1:formants=kept", 1.0, FormantsIndex, 1.0f }, { "1:formants=shift", 1.0, FormantsIndex, 0.0f },
        { "1:formants=shifted", 1.0, FormantsIndex, 0.0f }, { "1:formants=formants keep", 1.0, FormantsIndex, 1.0f },
        // Times as seconds, minutes and seconds, or hours too; setting names in any case.
        { "1:30:Key=D", 90.0, KeyIndex, 2.0f }, { "90.5:PITCH=5th", 90.5, PitchIndex, 3.0f },
        { "0:01:30.25:key=Bb", 90.25, KeyIndex, 10.0f }, { "1:02:03:Blend=0", 3723.0, BlendIndex, 0.0f },
        { "0:00:blend=1", 0.0, BlendIndex, 1.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.change);
        const auto changes = changesFrom ({ "--change", c.change });
        ASSERT_EQ (changes.size(), 1u);
        EXPECT_DOUBLE_EQ (changes[0].given.seconds, c.seconds);
        EXPECT_EQ (changes[0].given.parameter, c.parameter);
        EXPECT_FLOAT_EQ (changes[0].setterValue, c.setterValue);
    }
}

// The line of settings shows a key as it was written, in flats or sharps,
// and names each fixed interval.
TEST_F (EngineFixture, SettingsLineShowsKeysAsWrittenAndNamesIntervals)
{
    // The key is shown as written: "Bb" as "Bb / Gm", "A#" as "A# / Gm". Of two --key options the
    // last, "D#", counts. With no --key the default shows as "C  / Am" with two blanks, and each
    // number interval is named, so -7 is a fifth down.
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        { { "--key", "Bb", "--pitch", "5" }, "Pitch \"+5\" (a fourth), Key \"Bb / Gm\"" },
        { { "--key", "A#" }, "Pitch \"3rd Harmony +3/+4\", Key \"A# / Gm\"" },
        { { "--key", "ebm", "--pitch", "-7" }, "Pitch \"-7\" (a fifth down), Key \"Gb / Ebm\"" },
        { { "--key", "Eb", "--key", "D#" }, "Key \"D# / Cm\"" },
        { { "--key", "Gm", "--pitch", "0" }, "Pitch \"0\" (unison), Key \"A# / Gm\"" },
        { { "--key", "Bb", "--pitch", "3rd,12,-1,6" },
          "Pitch \"3rd Harmony +3/+4\" and \"+12\" (an octave) and \"-1\" (a minor second down) and \"+6\" (a tritone), "
          "Key \"Bb / Gm\"" },
        { { "--pitch", "+3" }, "Pitch \"+3\" (a minor third), Key \"C  / Am\"" },
    };
    for (const auto& [arguments, expected] : cases)
    {
        SCOPED_TRACE (expected);
        // Searched as a substring, since the line holds other settings as well.
        const auto voices = voicesFrom (arguments);
        const auto line = settingsLine (voices->models, voices->options.settings);
        EXPECT_NE (line.find (expected), std::string::npos) << line;
    }
}

// Whatever the command line leaves out or says twice, a warning says what
// the render assumes; the plain cases say nothing.
TEST_F (EngineFixture, WarningsSayWhatIsAssumed)
{
    // A harmony follows the key, so with no --key the render falls back to C and says so.
    const std::string unnamedKey = "a harmony follows the key, and no --key is given: it follows \"C  / Am\"; "
                                   "name the song's key, as in --key G or --key Bb";
    const std::string midiUnheard = "--midi keys.mid is not heard: \"Function Mode\" is \"Normal Mode\", and only the "
                                    "keyboard modes take MIDI (--function-mode force or modu)";
    const std::string forcedToC = "\"Function Mode\" is \"Keyboard-Force Mode\" and no --midi is given: no key is held, so every "
                                  "note is forced to C; give the notes to play as a MIDI file with --midi";
    struct Case
    {
        std::vector<std::string> arguments;
        std::vector<std::string> warnings;
    };
    // A key change, or a state of four values, keeps the harmony from warning, while a state of
    // three values does not. A state change can lead to the forced-to-C warning, just as
    // --function-mode force does.
    const Case cases[] = {
        // Plain: nothing assumed.
        { {}, {} }, { { "--pitch", "7" }, {} }, { { "--pitch", "3rd", "--key", "G" }, {} },
        { { "--pitch", "3rd,5th", "--key", "C" }, {} }, { { "--change", "1:blend=0", "--change", "2:blend=1", "--pitch", "5" }, {} },
        { { "--function-mode", "force", "--midi", "keys.mid" }, {} },
        { { "--midi", "keys.mid", "--change", "1:function-mode=modu" }, {} },
        { { "--pitch", "3rd", "--state", "0.5,0.5,0.033,0.636" }, {} },
        { { "--pitch", "3rd", "--change", "2:key=G" }, {} },
        // A harmony with no key named.
        { { "--pitch", "3rd" }, { unnamedKey } }, { { "--pitch", "7,4th" }, { unnamedKey } },
        { { "--pitch", "7", "--change", "1:pitch=5th" }, { unnamedKey } },
        { { "--pitch", "3rd", "--state", "0.5,0.5,0.033" }, { unnamedKey } },
        // An option given twice.
        { { "--pitch", "3rd", "--pitch", "5th", "--key", "C" },
          { "--pitch is given 2 times (3rd then 5th): only the last, 5th, counts; for several voices list them in one "
            "--pitch: --pitch 3rd,5th" } },
        { { "--blend", "0.2", "--block-size", "64", "--blend=0.5", "--blend", "80%" },
          { "--blend is given 3 times (0.2, 0.5 then 80%): only the last, 80%, counts" } },
        { { "--midi", "a.mid", "--midi", "keys.mid", "--function-mode", "force" },
          { "--midi is given 2 times (a.mid then keys.mid): only the last, keys.mid, counts" } },
        // MIDI and the keyboard modes.
        { { "--midi", "keys.mid" }, { midiUnheard } },
        { { "--function-mode", "force" }, { forcedToC } },
        { { "--function-mode", "modu", "--pitch", "0" },
          { "\"Function Mode\" is \"Keyboard-Modu Mode\" and no --midi is given: no key is held, so the keyboard counts as C "
            "and moves no interval; give the notes to play as a MIDI file with --midi" } },
        { { "--pitch", "0", "--change", "1:state=0.5,0.5,0.2,0,1,0,0,1" }, { forcedToC } },
        { { "--pitch", "3rd", "--midi", "keys.mid", "--midi", "keys.mid" },
          { "--midi is given 2 times (keys.mid then keys.mid): only the last, keys.mid, counts", unnamedKey, midiUnheard } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::PrintToString (c.arguments));
        const auto voices = voicesFrom (c.arguments);
        // The warnings must match exactly and in order; the last case expects the repeated --midi
        // first, then the unnamed key, then MIDI not heard.
        EXPECT_EQ (assumptionWarnings (voices->options, resolveChanges (engine, voices->options.changes), voices->models), c.warnings);
    }
}

// Each refusal names the --change it refuses and says what is wrong.
TEST_F (EngineFixture, BadChangesAreUsageErrorsNamingThem)
{
    // Time rules shown here: seconds after minutes must have two digits and be below 60, a
    // fraction may only end the time, at most three parts are read, and negative, "nan", "inf" and
    // unit-marked times are refused. An unknown setting is named in lower case, with the full list
    // of settings.
    const std::pair<const char*, const char*> cases[] = {
        { "-1:pitch=5th", "--change -1:pitch=5th: the time '-1' is not a number of seconds from 0 on" },
        { "soon:pitch=5th", "the time 'soon' is not" }, { "nan:pitch=5th", "the time 'nan' is not" },
        { "inf:pitch=5th", "the time 'inf' is not" }, { "1.5s:pitch=5th", "the time '1.5s' is not" },
        { ":pitch=5th", "the time '' is not" },
        { "2:tempo=120", "--change 2:tempo=120: no setting 'tempo'; the settings are blend, detune, pitch, key, transient-mode, "
                         "mono-stereo, detect-mode, function-mode, formants, state" },
        { "2:Pitchh=5th", "no setting 'pitchh'" }, { "2:=5th", "no setting ''" },
        { "1:60:pitch=5th", "the time '1:60' is not a number of seconds from 0 on (90.5), nor minutes and seconds (1:30)" },
        { "1:5:pitch=5th", "the time '1:5' is not" }, { "-1:30:pitch=5th", "the time '-1:30' is not" },
        { "1:30.5:00:pitch=5th", "the time '1:30.5:00' is not" }, { "1:2:03:04:pitch=5th", "the time '1:2:03:04' is not" },
        { "2:detune=15", "--detune wants a number from -1 to 1, not '15'; or -100 to 100 cents (c, ct, cent)" },
        { "2:blend=101%", "--blend wants a number from 0 to 1, not '101%'; or 0 to 100 % wet (%, percent)" },
        { "2:blend=50 cents", "not '50 cents'" }, { "2:detune=c", "not 'c'" }, { "2:detune=nan c", "not 'nan c'" },
        { "2:formants=retain", "give \"Formants Shifted\" or \"Formants Kept\", words or a start that pick one "
                               "(also keep, preserve, preserved or shift), or its index 0..1" }, { "2:--pitch=5th", "no setting '--pitch'" },
        { "2:pitch=8th", "--change 2:pitch=8th: --pitch: no choice '8th'" },
        { "2:detune=-3", "--change 2:detune=-3: --detune wants a number from -1 to 1, not '-3'" },
        { "2:blend=", "--blend wants a number from 0 to 1, not ''" },
        { "2:mono-stereo=both", "--mono-stereo: no choice 'both'" },
        { "2:state=garbage", "--change 2:state=garbage: --state 'garbage': value 1 is 'garbage'" },
        { "2:pitch", "--change '2:pitch' wants TIME:SETTING=VALUE" },
        { "pitch=5th", "--change 'pitch=5th' wants TIME:SETTING=VALUE" },
        { "2=pitch:5th", "wants TIME:SETTING=VALUE" },
    };
    // `this` is captured for changesFrom, and the structured binding is copied into a named
    // capture.
    for (const auto& [argument, message] : cases)
        expectUsageError ([this, argument = argument] { changesFrom ({ "--change", argument }); }, message);
}

// A change falls on the frame that holds its time; one at or past the
// input's last frame would never be heard.
TEST (SettingChanges, FallOnTheFrameHoldingTheirTime)
{
    // Builds a pitch change at the given time, parsed with "pitch" as the only option name.
    const auto at = [] (const char* seconds) { return parseSettingChange (std::string (seconds) + ":pitch=5th", { "pitch" }); };
    // The input is 22050 frames long, 0.5 s at 44.1 kHz.
    EXPECT_EQ (changeFrame (at ("0"), 44100.0, 22050), 0);
    EXPECT_EQ (changeFrame (at ("0.25"), 44100.0, 22050), 11025);
    // The frame is rounded down: 0.49999 × 44100 = 22049.56, which falls on frame 22049.
    EXPECT_EQ (changeFrame (at ("0.49999"), 44100.0, 22050), 22049);
    // The sample rate is passed in, so the same 0.25 s falls on frame 12000 at 48 kHz.
    EXPECT_EQ (changeFrame (at ("0.25"), 48000.0, 22050), 12000);

    // 0.5 s falls on frame 22050, one past the last frame, and later times fall further out; each
    // must be refused.
    for (const char* seconds : { "0.5", "0.5000001", "100" })
    {
        try
        {
            changeFrame (at (seconds), 44100.0, 22050);
            ADD_FAILURE() << "accepted " << seconds;
        }
        catch (const ToolError& error)
        {
            EXPECT_EQ (error.exitCode, usageErrorCode);
            // The whole message is checked: the change as written, then the input's length in
            // seconds.
            EXPECT_EQ (std::string (error.what()), std::string ("--change ") + seconds
                                                       + ":pitch=5th: the time is at or past the end of the input, which lasts 0.5 s");
        }
    }
}
