// quintaloom-render: runs an audio file through the harmoniser as a host
// would, block by block, and writes the result.

#include "HostCalls.h"
#include "MidiFileEvents.h"
#include "OutputPath.h"
#include "PitchPlot.h"
#include "ParameterSettings.h"
#include "PlotSettings.h"
#include "ProgressBar.h"
#include "RenderOptions.h"
#include "Renderer.h"
#include "SettingChanges.h"
#include "StateText.h"
#include "ToolError.h"

#include "engine/AttackLead.h"
#include "engine/VoiceLatency.h"
#include "processor/VizaViziAudioProcessor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr double lowestSampleRate = 8000.0;
constexpr double highestSampleRate = 384000.0;

void checkSampleRate (double sampleRate)
{
    if (sampleRate < lowestSampleRate || sampleRate > highestSampleRate)
        throw ioError ("the input's sample rate of " + std::to_string ((long) sampleRate) + " Hz is outside "
                       + std::to_string ((long) lowestSampleRate) + ".." + std::to_string ((long) highestSampleRate) + " Hz");
}

void applyState (VizaViziAudioProcessor& processor, const std::optional<std::string>& state)
{
    if (! state)
        return;
    restoreStateLikeHost (processor, stateTextFor (*state, (int) processor.engine.parameters.size()));
}

juce::File fileArgument (const std::string& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (path));
}

void warnIfCutShort (const SoundFileInput& input)
{
    if (input.endedEarly())
        std::fprintf (stderr, "quintaloom-render: warning: %s holds less audio than its header states; rendered the %lld frames it holds\n",
                      input.path().c_str(), (long long) input.framesRead());
}

// "Mono" runs one voice on channel 1 and gives its mix, dry part included,
// to both channels: a stereo input's second channel is not heard.
void warnIfSecondChannelUnheard (const PitchEngine& engine, int channels)
{
    if (channels == 2 && engine.parameters[MonoStereoIndex]->choiceIndex.load() == 0)
        std::fputs ("quintaloom-render: warning: the input is stereo and \"MonoStereo\" is \"Mono\": both output channels "
                    "carry channel 1 through one voice and channel 2 is dropped; --mono-stereo Stereo keeps both\n",
                    stderr);
}

// Silence fed after the input: at least the voice's delay, so the end of
// the harmony is not cut.
juce::int64 tailFrames (const RenderOptions& options, double sampleRate)
{
    if (options.sameLength)
        return 0;
    return juce::jmax<juce::int64> (std::llround (minimumTailSeconds * sampleRate), voiceLatency (sampleRate));
}

// --align: the requested Blend moves into the renderer's own mix and the
// voices run wet only. The delay dropped is the one that lines attacks up,
// for the transient fix and the direction of the interval the render starts
// with.
std::unique_ptr<AlignedMix> alignedMixFor (const RenderOptions& options, PitchEngine& engine, int channels, double sampleRate)
{
    if (! options.align)
        return nullptr;
    const bool transientFix = engine.parameters[TransientModeIndex]->choiceIndex.load() != 0;
    const bool shiftsDown = pitchchoice::semitonesFor (engine.parameters[PitchIndex]->choiceIndex.load()) < 0;
    const int delay = stemDelay (sampleRate, transientFix, shiftsDown);
    return std::make_unique<AlignedMix> (channels, delay, takePluginMix (engine, {}, true));
}

bool keyAskedFor (const RenderOptions& options)
{
    return std::any_of (options.settings.begin(), options.settings.end(),
                        [] (const ParameterSetting& setting) { return setting.index == KeyIndex; });
}

// The picture's title and scale show the settings the render starts with;
// the changes are marked where they applied.
PlotDescription plotDescriptionFor (const PitchEngine& engine, const RenderOptions& options, int channels)
{
    return { plotTitle (engine, options.input, channels), shadedKeyTonic (engine, keyAskedFor (options)), {} };
}

// Written beside its target before the audio is committed, so a picture
// that cannot be written leaves no audio behind either.
std::unique_ptr<PlotFile> plotFileFor (const PitchTraceRecorder* traces, PlotDescription description, double seconds,
                                       const RenderOptions& options, const ChangeSchedule& changes)
{
    if (traces == nullptr)
        return nullptr;
    description.marks = changes.marks();
    const auto geometry = plotGeometryFor (traces->readings(), seconds);
    return std::make_unique<PlotFile> (drawPitchPlot (traces->readings(), geometry, description), fileArgument (*options.plotFile));
}

// Refusals that need no file opened.
const OutputFormat& checkPaths (const RenderOptions& options)
{
    checkOutputPath (options.output);
    const auto& format = outputFormatFor (options.output);
    checkBitDepth (format, options.bits);
    checkNotSameFile (options.input, options.output, "the input");
    if (options.midiFile)
        checkNotSameFile (*options.midiFile, options.output, "the MIDI file");
    if (options.plotFile)
        checkPlotPath (*options.plotFile, { options.input, options.output, options.midiFile.value_or (options.input) });
    return format;
}

int renderFile (VizaViziAudioProcessor& processor, const RenderOptions& options, const std::vector<ResolvedChange>& changes)
{
    const auto& format = checkPaths (options);

    // The input is opened and checked before the output exists, so a file
    // that cannot be read, or a change past its end, leaves nothing behind.
    // The length is the one the file states, the only one known before the
    // audio is read.
    SoundFileInput input (options.input);
    checkSampleRate (input.sampleRate());
    ChangeSchedule schedule (processor, changes, input.sampleRate(), input.statedFrames());
    const auto midiEvents = options.midiFile ? loadMidiEvents (fileArgument (*options.midiFile), input.sampleRate())
                                             : juce::MidiMessageSequence();
    prepareLikeHost (processor, input.channels(), input.sampleRate(), options.blockSize);
    warnIfSecondChannelUnheard (processor.engine, input.channels());

    OutputFile output (fileArgument (options.output), format, input.sampleRate(), input.channels(),
                       outputBitDepth (format, options.bits, input.depth()));
    const auto description = plotDescriptionFor (processor.engine, options, input.channels()); // the Blend asked for, before --align takes it
    if (! options.quiet)
        std::fprintf (stderr, "quintaloom-render: %s\n", settingsLine (processor.engine).c_str());
    const auto alignedMix = alignedMixFor (options, processor.engine, input.channels(), input.sampleRate());
    const auto pitchTraces = options.plotFile ? std::make_unique<PitchTraceRecorder> (input.sampleRate(), processor.engine)
                                              : nullptr;
    juce::int64 frames = 0;
    {
        ProgressBar bar (! options.quiet && standardErrorIsTerminal());
        frames = render (processor, { input, output, midiEvents, options.blockSize, tailFrames (options, input.sampleRate()),
                                      [&bar] (double fraction) { bar.update (fraction); }, alignedMix.get(), pitchTraces.get(),
                                      &schedule });
    }
    const auto plot = plotFileFor (pitchTraces.get(), description, (double) frames / input.sampleRate(), options, schedule);
    output.commit();
    if (plot != nullptr)
        plot->commit();
    warnIfCutShort (input);
    return 0;
}

int run (const std::vector<std::string>& arguments)
{
    VizaViziAudioProcessor processor;
    const auto optionNames = parameterOptionNames (processor.engine);
    const RenderOptions options = parseRenderOptions (arguments, optionNames);

    if (options.help)
    {
        std::fputs (usageText (optionNames).c_str(), stdout);
        return 0;
    }
    if (options.version)
    {
        std::puts ("quintaloom-render " JucePlugin_VersionString);
        return 0;
    }
    if (options.list)
    {
        std::fputs (describeParameters (processor.engine).c_str(), stdout);
        return 0;
    }

    const auto changes = resolveChanges (processor.engine, options.changes);
    applyState (processor, options.state);
    applySettings (processor.engine, options.settings);
    return renderFile (processor, options, changes);
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceForTheProcessor;
    try
    {
        return run (std::vector<std::string> (argv + 1, argv + argc));
    }
    catch (const ToolError& error)
    {
        std::fprintf (stderr, "quintaloom-render: %s\n", error.what());
        return error.exitCode;
    }
    // Anything else (running out of memory on a huge file, say) still ends
    // with one line and the temporary output removed by unwinding.
    catch (const std::exception& error)
    {
        std::fprintf (stderr, "quintaloom-render: %s\n", error.what());
        return 1;
    }
}
