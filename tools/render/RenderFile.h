#pragma once

#include "ParameterSettings.h"
#include "RenderOptions.h"
#include "SettingChanges.h"

#include "processor/VizaViziAudioProcessor.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// What every file of a run shares: the options, the changes with their
// values read, and each voice's settings.
struct RenderPlan
{
    const RenderOptions& options;
    std::vector<ResolvedChange> changes;
    std::vector<std::vector<ParameterSetting>> voiceSettings; // one list per voice
};

// Reads the changes and splits the voices; throws a usage error for a
// change or a --pitch list that cannot be rendered.
RenderPlan planFor (const RenderOptions& options, const ParameterModel& model);

using Voices = std::vector<std::unique_ptr<VizaViziAudioProcessor>>;

VoiceModels modelsOf (const Voices& voices);

// One plug-in instance per voice, each given the --state and then its
// settings, as the plan holds them. Throws a usage error for a state or a
// setting that cannot be taken.
Voices makeVoices (const RenderPlan& plan);

// One file's render: where it reads and writes, and what it says.
struct FileTask
{
    std::string input;
    std::string output;
    std::optional<std::string> plotFile;
    std::string messagePrefix; // "quintaloom-render: ", and the file's name for one of many
    bool showSettings = true; // the line of settings before the render
    bool showProgress = true; // the bar, where standard error is a terminal
    bool sayAssumptions = true; // the warnings of what the command line leaves out, once the files are checked
};

// Renders one file with voices made for it and not yet used; throws a
// ToolError for anything that keeps it from being written whole, leaving
// nothing behind.
void renderFile (const RenderPlan& plan, const FileTask& task, const Voices& voices);
