#include "BatchRender.h"

#include "AssumptionWarnings.h"
#include "OutputFolder.h"
#include "OutputFormats.h"
#include "OutputPath.h"
#include "StereoDefault.h"
#include "ToolError.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <thread>

namespace fs = std::filesystem;

namespace
{
// The machine's two cores; each worker renders one file at a time.
constexpr size_t workers = 2;

const char* const programPrefix = "quintaloom-render: ";

std::string inFolder (const std::string& folder, const std::string& input, const std::string& extension)
{
    return (fs::path (folder) / fs::path (input).stem()).string() + extension;
}

// --format's, or WAV.
const OutputFormat& outputFormatOf (const RenderOptions& options)
{
    return outputFormatNamed (options.outputFormatName.value_or ("wav"));
}

std::string outputFor (const RenderOptions& options, const std::string& input)
{
    return inFolder (*options.outputFolder, input, outputFormatOf (options).extensions[0]);
}

// With --out-dir, --plot names the pictures' folder.
std::optional<std::string> plotFor (const RenderOptions& options, const std::string& input)
{
    return options.plotFile ? std::optional<std::string> (inFolder (*options.plotFile, input, ".png")) : std::nullopt;
}

fs::path comparable (const std::string& path)
{
    std::error_code error;
    const auto canonical = fs::weakly_canonical (path, error);
    return error ? fs::path (path).lexically_normal() : canonical;
}

// Two inputs with one name, in different folders or with different
// extensions, would write one file; and no output or picture may be an
// input. Every such clash is named, one a line, so one run shows them all.
std::vector<std::string> clashes (const RenderOptions& options)
{
    const std::string context = "--out-dir " + *options.outputFolder + ": ";
    std::map<fs::path, std::string> writers, readers;
    for (const auto& input : options.inputs)
        readers.emplace (comparable (input), input);
    std::vector<std::string> found;
    for (const auto& input : options.inputs)
    {
        const auto output = outputFor (options, input);
        if (const auto [earlier, fresh] = writers.emplace (comparable (output), input); ! fresh)
        {
            found.push_back (context + earlier->second + " and " + input + " would both be written to " + output
                             + "; rename one, or render them into different folders");
            continue; // what the file would overwrite was named with its first writer
        }
        for (const auto& [what, written] : { std::pair { "output", output }, std::pair { "picture", plotFor (options, input).value_or ("") } })
            if (const auto read = readers.find (comparable (written)); ! written.empty() && read != readers.end())
                found.push_back (context + "the " + what + " " + written + " would overwrite the input " + read->second
                                 + "; choose another folder");
    }
    return found;
}

void checkOutputsApart (const RenderOptions& options)
{
    const auto found = clashes (options);
    if (found.empty())
        return;
    std::string lines = found.front();
    for (size_t i = 1; i < found.size(); ++i)
        lines += "\n" + std::string (programPrefix) + found[i];
    throw usageError (lines);
}

// The folders written into, made where missing; said unless --quiet.
std::vector<OutputFolder> outputFolders (const RenderOptions& options)
{
    std::vector<OutputFolder> folders;
    for (const auto& [option, folder] : { std::pair { "--out-dir ", options.outputFolder }, std::pair { "--plot ", options.plotFile } })
    {
        if (! folder)
            continue;
        folders.emplace_back (*folder, option + *folder);
        if (folders.back().made() && ! options.quiet)
            std::fprintf (stderr, "%smade the folder %s\n", programPrefix, folder->c_str());
    }
    return folders;
}

FileTask taskFor (const RenderOptions& options, const std::string& input)
{
    return { input, outputFor (options, input), plotFor (options, input), programPrefix + input + ": ", false, false, false };
}

// Renders the task; says why it failed, naming the file, and returns false.
bool renderOne (const RenderPlan& plan, const FileTask& task)
{
    try
    {
        renderFile (plan, task, makeVoices (plan));
        if (! plan.options.quiet)
            std::fprintf (stderr, "%srendered into %s\n", task.messagePrefix.c_str(), task.output.c_str());
        return true;
    }
    catch (const std::exception& error)
    {
        std::fprintf (stderr, "%s%s\n", task.messagePrefix.c_str(), error.what());
        return false;
    }
}
} // namespace

int renderIntoFolder (const RenderPlan& plan, const VoiceModels& voices)
{
    const auto& options = plan.options;
    checkBitDepth (outputFormatOf (options), options.bits);
    checkOutputsApart (options);
    const auto folders = outputFolders (options);
    // Said once for the run, not for each file.
    for (const auto& warning : assumptionWarnings (options, plan.changes, voices))
        std::fprintf (stderr, "%swarning: %s\n", programPrefix, warning.c_str());
    if (! options.quiet)
        std::fprintf (stderr, "%s%s\n", programPrefix,
                      withStereoForStereoFiles (settingsLine (voices, options.settings), options).c_str());

    std::atomic<size_t> next { 0 }, failed { 0 };
    const auto work = [&]
    {
        for (size_t i; (i = next++) < options.inputs.size();)
            if (! renderOne (plan, taskFor (options, options.inputs[i])))
                ++failed;
    };
    std::vector<std::thread> threads;
    for (size_t w = 0; w < std::min (workers, options.inputs.size()); ++w)
        threads.emplace_back (work);
    for (auto& thread : threads)
        thread.join();

    if (failed == options.inputs.size())
        for (auto folder = folders.rbegin(); folder != folders.rend(); ++folder) // the last made may lie inside the first
            folder->removeIfEmpty();
    std::fprintf (stderr, "%s%zu rendered, %zu failed\n", programPrefix, options.inputs.size() - failed, failed.load());
    return failed > 0 ? ioErrorCode : 0;
}
