#pragma once

#include <optional>
#include <string>
#include <vector>

// One parameter option as given: its parameter index and the raw value text,
// resolved against the parameter's range or choices once the plug-in exists.
struct ParameterSetting
{
    int index = 0;
    std::string option;
    std::string value;
};

// One --change as given, TIME:SETTING=VALUE: SETTING names a parameter
// option or "state" (kept in lower case), and VALUE is read as that option
// reads it once the plug-in exists.
struct SettingChange
{
    std::string argument; // the whole text, for the messages that name it
    double seconds = 0.0;
    std::optional<int> parameter; // none: "state", a whole state
    std::string setting;
    std::string value;
};

// An option with its value, as given.
struct GivenOption
{
    std::string name; // without "--"
    std::string value;
};

struct RenderOptions
{
    std::string input; // one render: INPUT OUTPUT
    std::string output;
    std::vector<std::string> inputs; // with --out-dir: IN..., each rendered into the folder
    std::optional<std::string> outputFolder;
    std::optional<std::string> state;
    std::optional<std::string> midiFile;
    std::optional<std::string> plotFile; // with --out-dir: the folder of the pictures
    std::optional<std::string> outputFormatName; // with --out-dir: wav, aiff or flac
    double gainDecibels = 0.0; // the output's level
    std::vector<ParameterSetting> settings;
    std::vector<SettingChange> changes; // in command-line order
    std::vector<GivenOption> given; // every option with a value, in command-line order
    int blockSize = 512;
    int bits = 0; // 0: the input's depth
    bool sameLength = false;
    bool align = false; // the default; accepted for the command lines that ask for it
    bool hostTiming = false; // the plug-in's output as a host records it: delayed, with a tail
    bool quiet = false;
    bool list = false;
    bool help = false;
    bool version = false;
};

// The least silence fed after the input so the delayed voice comes out
// whole; longer where the voice's delay is.
constexpr double minimumTailSeconds = 0.1;
constexpr int maximumBlockSize = 65536;
constexpr double lowestGainDecibels = -60.0;
constexpr double highestGainDecibels = 24.0;

// parameterOptions[k] is the option name (without "--") of parameter k.
// Throws a usage error for anything the program cannot run with.
RenderOptions parseRenderOptions (const std::vector<std::string>& arguments,
                                  const std::vector<std::string>& parameterOptions);

std::string usageText (const std::vector<std::string>& parameterOptions);
