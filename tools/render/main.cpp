// quintaloom-render: runs an audio file through the harmoniser as a host
// would, block by block, and writes the result.

#include "AudioFileIO.h"
#include "MidiFileEvents.h"
#include "ParameterSettings.h"
#include "ProgressBar.h"
#include "RenderOptions.h"
#include "Renderer.h"
#include "ToolError.h"

#include "processor/VizaViziAudioProcessor.h"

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
    if (state)
        processor.setStateInformation (state->c_str(), (int) state->size() + 1);
}

juce::File fileArgument (const std::string& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (path));
}

juce::int64 outputFrames (const RenderOptions& options, const juce::AudioFormatReader& input)
{
    const juce::int64 tail = options.sameLength ? 0 : std::llround (tailSeconds * input.sampleRate);
    return input.lengthInSamples + tail;
}

int renderFile (VizaViziAudioProcessor& processor, const RenderOptions& options)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const juce::File inputFile = fileArgument (options.input);
    const juce::File outputFile = fileArgument (options.output);

    auto& format = outputFormatFor (formats, outputFile);
    checkBitDepth (format, options.bits);
    checkNotSameFile (inputFile, outputFile, "the input");
    if (options.midiFile)
        checkNotSameFile (fileArgument (*options.midiFile), outputFile, "the MIDI file");

    const auto input = openInput (formats, inputFile);
    checkSampleRate (input->sampleRate);
    const int channels = (int) input->numChannels;
    const auto midiEvents = options.midiFile ? loadMidiEvents (fileArgument (*options.midiFile), input->sampleRate)
                                             : juce::MidiMessageSequence();
    prepareLikeHost (processor, channels, input->sampleRate, options.blockSize);

    OutputFile output (outputFile, format, input->sampleRate, channels, outputBitDepth (format, options.bits, *input));
    {
        ProgressBar bar (! options.quiet && standardErrorIsTerminal());
        render (processor, { *input, output.writer(), midiEvents, options.blockSize, outputFrames (options, *input),
                             [&bar] (double fraction) { bar.update (fraction); } });
    }
    output.commit();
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
    if (options.list)
    {
        std::fputs (describeParameters (processor.engine, processor.controller.choiceLists).c_str(), stdout);
        return 0;
    }

    applyState (processor, options.state);
    applySettings (processor.engine, processor.controller.choiceLists, options.settings);
    return renderFile (processor, options);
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
