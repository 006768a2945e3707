#pragma once

#include "RenderOptions.h"

#include "parameters/ParameterModel.h"

// A stereo take runs one voice per channel ("Stereo") unless the command
// line asks otherwise, by --mono-stereo or a --state: the plug-in's own
// default, "Mono", is made for a mono track, and on a stereo file it would
// give channel 1 to both sides and drop channel 2.
void takeStereoForStereoInput (ParameterModel& model, const RenderOptions& options, int channels);

// The settings line of a run over many files, which is said before any file
// is opened: where the mode follows each file, it says so.
std::string withStereoForStereoFiles (const std::string& settingsLine, const RenderOptions& options);
