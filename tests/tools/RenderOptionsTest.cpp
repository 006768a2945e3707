// The renderer's command line and how its values reach the parameters.

#include "render/ChoiceMatching.h"
#include "render/ParameterSettings.h"
#include "render/RenderOptions.h"
#include "render/ToolError.h"

#include "engine/PitchEngine.h"

#include <gtest/gtest.h>

namespace
{
struct EngineFixture : ::testing::Test
{
    EngineFixture() { engine.setup (44100.0, nullptr, lists); }

    float valueFor (int index, const std::string& text)
    {
        return setterValueFor (*engine.parameters[(size_t) index], lists, { index, "option", text });
    }

    ChoiceLists lists;
    PitchEngine engine;
};

RenderOptions parse (const std::vector<std::string>& arguments)
{
    return parseRenderOptions (arguments, { "blend", "detune", "pitch", "key" });
}

int exitCodeOf (const std::vector<std::string>& arguments)
{
    try
    {
        parse (arguments);
    }
    catch (const ToolError& error)
    {
        return error.exitCode;
    }
    return 0;
}
} // namespace

TEST (ChoiceMatching, TextFirstThenIndex)
{
    const std::vector<std::string> texts = { "C  / Am", "G  / Em", "0", "+3", "Keyboard-Force Mode" };
    struct Case
    {
        const char* given;
        std::optional<int> expected;
    };
    const Case cases[] = {
        { "C  / Am", 0 }, { "c / am", 0 }, { "  G   /  EM ", 1 }, { "g/em", std::nullopt },
        { "0", 2 }, { "1", 1 }, { "3", 3 }, { "+3", 3 }, { "4", 4 }, { "5", std::nullopt },
        { "keyboard-force  mode", 4 }, { "-1", std::nullopt }, { "", std::nullopt }, { "1x", std::nullopt },
        { "99999999999", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ (matchChoice (texts, c.given), c.expected) << '"' << c.given << '"';
}

TEST (ParameterOptionNames, FollowTheParameterNames)
{
    ChoiceLists lists;
    PitchEngine engine;
    engine.setup (44100.0, nullptr, lists);
    const std::vector<std::string> expected = { "blend", "detune", "pitch", "key", "transient-mode",
                                                "mono-stereo", "detect-mode", "function-mode" };
    EXPECT_EQ (parameterOptionNames (engine), expected);
}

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
        { PitchIndex, "+3", 9.0f }, { PitchIndex, "9", 9.0f }, { PitchIndex, "0", 6.0f },
        { PitchIndex, "-12", 30.0f }, { PitchIndex, "3rd harmony +3/+4", 1.0f },
        { KeyIndex, "g / em", 7.0f }, { KeyIndex, "11", 11.0f },
        { FunctionModeIndex, "keyboard-modu mode", 1.0f }, { MonoStereoIndex, "STEREO", 1.0f },
    };
    for (const auto& c : cases)
        EXPECT_EQ (valueFor (c.index, c.text), c.expected) << c.index << " " << c.text;
}

TEST_F (EngineFixture, BadValuesAreUsageErrors)
{
    const std::pair<int, const char*> cases[] = {
        { BlendIndex, "1.01" }, { BlendIndex, "-0.1" }, { BlendIndex, "nan" }, { BlendIndex, "" },
        { DetuneIndex, "1.5" }, { PitchIndex, "31" }, { PitchIndex, "+13" }, { KeyIndex, "H" },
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

TEST_F (EngineFixture, OneBadSettingChangesNothing)
{
    const std::string before = engine.writeState();
    EXPECT_THROW (applySettings (engine, lists, { { BlendIndex, "blend", "0.1" }, { KeyIndex, "key", "H" } }), ToolError);
    EXPECT_EQ (engine.writeState(), before);

    applySettings (engine, lists, { { BlendIndex, "blend", "0.1" }, { KeyIndex, "key", "D  / Bm" } });
    EXPECT_EQ (engine.parameters[BlendIndex]->normalised.load(), (double) 0.1f);
    EXPECT_EQ (engine.parameters[KeyIndex]->choiceIndex.load(), 2);
}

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

    const auto defaults = parse ({ "in.wav", "out.wav" });
    EXPECT_EQ (defaults.blockSize, 512);
    EXPECT_EQ (defaults.bits, 0);
    EXPECT_FALSE (defaults.sameLength);
    EXPECT_FALSE (defaults.state.has_value());

    EXPECT_EQ (parse ({ "--", "-odd name.wav", "out.wav" }).input, "-odd name.wav");
    EXPECT_TRUE (parse ({ "--help" }).help);
    EXPECT_TRUE (parse ({ "-h" }).help);
    EXPECT_TRUE (parse ({ "--list" }).list);
}

TEST (RenderOptionsParsing, UsageErrors)
{
    const std::vector<std::vector<std::string>> cases = {
        { "--bogus", "in.wav", "out.wav" }, { "-q", "in.wav", "out.wav" }, { "in.wav" },
        { "in.wav", "out.wav", "extra.wav" }, { "in.wav", "out.wav", "--key" }, { "--block-size", "0", "in.wav", "out.wav" },
        { "--block-size", "65537", "in.wav", "out.wav" }, { "--block-size", "12x", "in.wav", "out.wav" },
        { "--bits", "8", "in.wav", "out.wav" }, { "--transient-mode", "on", "in.wav", "out.wav" },
    };
    for (const auto& arguments : cases)
        EXPECT_EQ (exitCodeOf (arguments), usageErrorCode) << arguments[0];
}
