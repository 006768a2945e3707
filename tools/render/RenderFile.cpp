#include "RenderFile.h"

#include "AssumptionWarnings.h"
#include "ChoiceMatching.h"
#include "HostCalls.h"
#include "MidiFileEvents.h"
#include "OutputFormats.h"
#include "OutputPath.h"
#include "ParameterSettings.h"
#include "PitchPlot.h"
#include "PlotSettings.h"
#include "ProgressBar.h"
#include "Renderer.h"
#include "StateText.h"
#include "StereoDefault.h"
#include "ToolError.h"
#include "VoiceList.h"

#include "engine/AttackLead.h"
#include "engine/VoiceLatency.h"

#include <cmath>
#include <cstdio>
#include <mutex>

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

void warnIfCutShort (const SoundFileInput& input, const std::string& prefix)
{
    if (input.endedEarly())
        std::fprintf (stderr, "%swarning: %s holds less audio than its header states; rendered the %lld frames it holds\n",
                      prefix.c_str(), input.path().c_str(), (long long) input.framesRead());
}

// "Mono" runs one voice on channel 1 and gives its mix, dry part included,
// to both channels: a stereo input's second channel is not heard.
void warnIfSecondChannelUnheard (const PitchEngine& engine, int channels, const std::string& prefix)
{
    if (channels == 2 && engine.parameters[MonoStereoIndex]->choiceIndex.load() == 0)
        std::fprintf (stderr, "%swarning: the input is stereo and \"MonoStereo\" is \"Mono\": both output channels "
                              "carry channel 1 through one voice and channel 2 is dropped; --mono-stereo Stereo keeps both\n",
                      prefix.c_str());
}

// A take recorded on one side of a stereo file leaves the other side
// silent in the output too; nobody would guess that from a silent result.
void warnIfChannelSilent (const std::vector<float>& inputPeaks, const std::string& prefix)
{
    constexpr float silentPeak = 0.001f; // -60 dBFS: no voice, at most a quiet hiss
    if (inputPeaks.size() != 2)
        return;
    for (size_t ch = 0; ch < 2; ++ch)
        if (inputPeaks[ch] < silentPeak && inputPeaks[1 - ch] >= silentPeak)
            std::fprintf (stderr, "%swarning: channel %zu of the input is silent\n", prefix.c_str(), ch + 1);
}

// The mix is a blend of its parts, so it goes past full scale only where the
// input or a shifted voice does; the output's level, --gain, brings it back.
void warnIfClipped (float peak, SampleDepth depth, double gainDecibels, const std::string& prefix)
{
    if (peak <= 1.0f)
        return;
    // Rounded up, so that turning the output down by that much is enough.
    const double over = std::ceil (200.0 * std::log10 ((double) peak)) / 10.0;
    const double enoughGain = std::floor ((gainDecibels - over) * 10.0 + 1e-9) / 10.0;
    const std::string where = depth.floatingPoint
                                  ? "the floating-point file keeps it, but it clips wherever it is played or converted to integer"
                                  : "the " + std::to_string (depth.bits) + "-bit file is clipped there";
    std::fprintf (stderr, "%swarning: the output peaks %.1f dB above full scale: %s; render it with --gain %.1f or lower\n",
                  prefix.c_str(), over, where.c_str(), enoughGain);
}

float outputGain (const RenderOptions& options)
{
    return juce::Decibels::decibelsToGain ((float) options.gainDecibels);
}

// Said before rendering, as the output will not be the plain WAV asked for.
void noteRf64 (SampleDepth depth, const SoundFileInput& input, const std::string& prefix)
{
    const double gigabytes = predictedWavBytes (depth, input.channels(), input.sampleRate(), input.statedFrames()) / 1e9;
    std::fprintf (stderr, "%sthe output may take %.1f GB, past the 4 GiB a WAV file can hold: writing RF64, WAV with 64-bit sizes "
                          "(plain WAV if it ends up smaller)\n",
                  prefix.c_str(), gigabytes);
}

// With --host-timing, silence fed after the input: at least the voice's
// delay, so the end of the harmony is not cut. The aligned output has the
// input's length: the voice's delay is fed and dropped from its start.
juce::int64 tailFrames (const RenderOptions& options, double sampleRate)
{
    if (options.sameLength || ! options.hostTiming)
        return 0;
    return juce::jmax<juce::int64> (std::llround (minimumTailSeconds * sampleRate), voiceLatency (sampleRate));
}

// Unless --host-timing: the requested Blend moves into the renderer's own
// mix and the voices run wet only. The delay dropped is the one that lines
// attacks up, for the transient fix and the direction of the interval the
// voice starts with.
std::unique_ptr<AlignedMix> alignedMixFor (const RenderOptions& options, PitchEngine& engine, int channels, double sampleRate)
{
    if (options.hostTiming)
        return nullptr;
    const bool transientFix = engine.parameters[TransientModeIndex]->choiceIndex.load() != 0;
    const bool shiftsDown = pitchchoice::semitonesFor (engine.parameters[PitchIndex]->choiceIndex.load()) < 0;
    const bool formantsKept = engine.parameters[FormantsIndex]->choiceIndex.load() == formantschoice::kept;
    const int delay = stemDelay (sampleRate, transientFix, shiftsDown, formantsKept);
    return std::make_unique<AlignedMix> (channels, delay, takePluginMix (engine, {}, true));
}

// Each voice's pitch, for the picture's legend.
std::vector<std::string> voiceLabels (const Voices& voices)
{
    std::vector<std::string> labels;
    for (const auto& value : settingValues (modelsOf (voices)))
        if (value.index == PitchIndex)
            labels = value.texts;
    return labels;
}

// The picture's title shows the settings the render starts with; the key's
// scale, the changes and the keys held are added once the render is done.
PlotDescription plotDescriptionFor (const Voices& voices, const std::string& input, int channels)
{
    return { plotTitle (modelsOf (voices), input, channels), {}, {}, voiceLabels (voices), {} };
}

// The key each block was rendered in, from the first block on, so the
// shading follows a change of the key or of the whole state.
std::vector<KeySpan> keySpansOf (const std::vector<PitchReading>& readings)
{
    std::vector<KeySpan> spans;
    for (const auto& reading : readings)
        if (spans.empty() || keyTonic (reading.keyChoice) != spans.back().tonic)
            spans.push_back ({ spans.empty() ? 0.0 : reading.seconds, keyTonic (reading.keyChoice) });
    return spans;
}

// Each key held in the MIDI file, to its release or the render's end.
std::vector<HeldKey> heldKeysOf (juce::MidiMessageSequence events, double sampleRate, double seconds)
{
    events.updateMatchedPairs();
    std::vector<HeldKey> keys;
    for (int i = 0; i < events.getNumEvents(); ++i)
    {
        const auto& message = events.getEventPointer (i)->message;
        if (! message.isNoteOn())
            continue;
        const int release = events.getIndexOfMatchingKeyUp (i);
        const double to = release >= 0 ? events.getEventTime (release) / sampleRate : seconds;
        keys.push_back ({ message.getTimeStamp() / sampleRate, to, message.getNoteNumber() });
    }
    return keys;
}

// Refusals that need no file opened.
const OutputFormat& checkPaths (const RenderOptions& options, const FileTask& task)
{
    checkOutputPath (task.output);
    const auto& format = outputFormatFor (task.output);
    checkBitDepth (format, options.bits);
    checkNotSameFile (task.input, task.output, "the input");
    if (options.midiFile)
        checkNotSameFile (*options.midiFile, task.output, "the MIDI file");
    if (task.plotFile)
        checkPlotPath (*task.plotFile, { task.input, task.output, options.midiFile.value_or (task.input) });
    return format;
}

// What each voice brings to the render besides its plug-in.
struct VoiceParts
{
    std::unique_ptr<ChangeSchedule> changes;
    std::unique_ptr<AlignedMix> alignedMix;
    std::unique_ptr<PitchTraceRecorder> pitchTraces;
};

std::vector<VoicePass> passesOf (const Voices& voices, const std::vector<VoiceParts>& parts)
{
    std::vector<VoicePass> passes;
    for (size_t v = 0; v < voices.size(); ++v)
        passes.push_back ({ *voices[v], parts[v].alignedMix.get(), parts[v].pitchTraces.get(), parts[v].changes.get() });
    return passes;
}

// What the picture adds to its description once the render is done.
struct PlotExtras
{
    bool shadesKey = false;
    const juce::MidiMessageSequence& midiEvents;
    double sampleRate = 0.0;
};

std::unique_ptr<PlotFile> plotFileFor (const std::vector<VoiceParts>& parts, PlotDescription description, const PlotExtras& extras,
                                       double seconds, const std::string& plotFile)
{
    std::vector<std::vector<PitchReading>> traces;
    for (const auto& part : parts)
        traces.push_back (part.pitchTraces->readings());
    description.marks = parts.front().changes->marks();
    if (extras.shadesKey)
        description.keys = keySpansOf (traces.front());
    description.heldKeys = heldKeysOf (extras.midiEvents, extras.sampleRate, seconds);
    const auto geometry = plotGeometryFor (traces, seconds);
    // JUCE's text drawing shares caches that two files rendered at once
    // would draw through together, garbling each other's pictures.
    static std::mutex drawing;
    const std::lock_guard<std::mutex> oneAtATime (drawing);
    return std::make_unique<PlotFile> (drawPitchPlot (traces, geometry, description), fileArgument (plotFile));
}
} // namespace

RenderPlan planFor (const RenderOptions& options, const ParameterModel& model)
{
    RenderPlan plan { options, resolveChanges (model, options.changes), settingsPerVoice (options.settings) };
    checkChangesFitVoices (options.changes, plan.voiceSettings.size());
    return plan;
}

VoiceModels modelsOf (const Voices& voices)
{
    VoiceModels models;
    for (const auto& voice : voices)
        models.push_back (&voice->engine);
    return models;
}

Voices makeVoices (const RenderPlan& plan)
{
    Voices voices;
    for (const auto& settings : plan.voiceSettings)
    {
        voices.push_back (std::make_unique<VizaViziAudioProcessor>());
        applyState (*voices.back(), plan.options.state);
        applySettings (voices.back()->engine, settings);
    }
    return voices;
}

void renderFile (const RenderPlan& plan, const FileTask& task, const Voices& voices)
{
    const auto& options = plan.options;
    const auto& format = checkPaths (options, task);

    // The input is opened and checked before the output exists, so a file
    // that cannot be read, or a change past its end, leaves nothing behind.
    // The length is the one the file states, the only one known before the
    // audio is read.
    SoundFileInput input (task.input);
    checkSampleRate (input.sampleRate());
    std::vector<VoiceParts> parts (voices.size());
    for (size_t v = 0; v < voices.size(); ++v)
        parts[v].changes = std::make_unique<ChangeSchedule> (*voices[v], plan.changes, input.sampleRate(), input.statedFrames());
    const auto midiEvents = options.midiFile ? loadMidiEvents (fileArgument (*options.midiFile), input.sampleRate())
                                             : juce::MidiMessageSequence();
    for (const auto& voice : voices)
    {
        takeStereoForStereoInput (voice->engine, options, input.channels());
        prepareLikeHost (*voice, input.channels(), input.sampleRate(), options.blockSize);
    }
    warnIfSecondChannelUnheard (voices.front()->engine, input.channels(), task.messagePrefix);

    const auto depth = outputBitDepth (format, options.bits, input.depth());
    const bool rf64 = needsRf64 (format, depth, input.channels(), input.sampleRate(), input.statedFrames());
    if (rf64 && ! options.quiet)
        noteRf64 (depth, input, task.messagePrefix);
    OutputFile output (fileArgument (task.output), format, input.sampleRate(), input.channels(), depth, rf64,
                       outputGain (options));
    // The Blend asked for, before the aligned mix takes it.
    const auto description = plotDescriptionFor (voices, task.input, input.channels());
    const PlotExtras plotExtras { shadesKey (modelsOf (voices), options), midiEvents, input.sampleRate() };
    if (task.sayAssumptions)
        for (const auto& warning : assumptionWarnings (options, plan.changes, modelsOf (voices)))
            std::fprintf (stderr, "%swarning: %s\n", task.messagePrefix.c_str(), warning.c_str());
    if (task.showSettings)
        std::fprintf (stderr, "%s%s\n", task.messagePrefix.c_str(), settingsLine (modelsOf (voices), options.settings).c_str());
    for (size_t v = 0; v < voices.size(); ++v)
    {
        parts[v].alignedMix = alignedMixFor (options, voices[v]->engine, input.channels(), input.sampleRate());
        if (task.plotFile)
            parts[v].pitchTraces = std::make_unique<PitchTraceRecorder> (input.sampleRate(), voices[v]->engine,
                                                                         parts[v].alignedMix ? parts[v].alignedMix->delay() : 0);
    }
    RenderResult result;
    {
        ProgressBar bar (task.showProgress && standardErrorIsTerminal());
        result = render ({ input, output, midiEvents, options.blockSize, tailFrames (options, input.sampleRate()),
                           [&bar] (double fraction) { bar.update (fraction); }, passesOf (voices, parts) });
    }
    // Written beside its target before the audio is committed, so a picture
    // that cannot be written leaves no audio behind either.
    const auto plot = task.plotFile
                          ? plotFileFor (parts, description, plotExtras, (double) result.frames / input.sampleRate(), *task.plotFile)
                          : nullptr;
    output.commit();
    if (plot != nullptr)
        plot->commit();
    warnIfCutShort (input, task.messagePrefix);
    warnIfChannelSilent (result.inputPeaks, task.messagePrefix);
    warnIfClipped (result.peak * outputGain (options), depth, options.gainDecibels, task.messagePrefix);
}
