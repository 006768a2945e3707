// quintaloom-render: runs an audio file through the harmoniser as a host
// would, block by block, and writes the result; or many files into a folder.

#include "BatchRender.h"
#include "RenderFile.h"
#include "RenderOptions.h"
#include "ToolError.h"

#include <cstdio>

namespace
{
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

    // The settings are read, and any wrong one refused, before a file is opened.
    const auto plan = planFor (options, processor.engine);
    const auto voices = makeVoices (plan);
    if (options.outputFolder)
        return renderIntoFolder (plan, modelsOf (voices));
    renderFile (plan, { options.input, options.output, options.plotFile, "quintaloom-render: ", ! options.quiet, ! options.quiet }, voices);
    return 0;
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
