/*
 * Makes "Stereo" the mode for a two-channel input, and says so in a run's settings line, but only
 * when neither --state nor a mono-stereo setting was given.
 */
#include "StereoDefault.h"

#include "ParameterSettings.h"
#include "parameters/ParameterTable.h"

#include <algorithm>

namespace
{
bool monoStereoAskedFor (const RenderOptions& options)
{
    const auto setsIt = [] (const ParameterSetting& setting) { return setting.index == MonoStereoIndex; };
    // Any --state counts as asking, since a state carries the mode.
    return options.state || std::any_of (options.settings.begin(), options.settings.end(), setsIt);
}
} // namespace

std::string withStereoForStereoFiles (const std::string& settingsLine, const RenderOptions& options)
{
    const std::string mono = "MonoStereo \"Mono\"";
    const auto at = settingsLine.find (mono);
    if (monoStereoAskedFor (options) || at == std::string::npos)
        return settingsLine;
    // Copies before inserting, so 'MonoStereo "Mono"' becomes 'MonoStereo "Mono" ("Stereo" for
    // stereo files)' and settingsLine stays as it was.
    return std::string (settingsLine).insert (at + mono.size(), " (\"Stereo\" for stereo files)");
}

void takeStereoForStereoInput (ParameterModel& model, const RenderOptions& options, int channels)
{
    if (channels != 2 || monoStereoAskedFor (options))
        return;
    applySettings (model, { { MonoStereoIndex, "mono-stereo", "Stereo" } });
}
