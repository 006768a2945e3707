#include "BatchRender.h"

#include "AssumptionWarnings.h"
#include "OutputPath.h"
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

std::string outputFor (const std::string& folder, const std::string& input)
{
    return (fs::path (folder) / fs::path (input).stem()).string() + ".wav";
}

fs::path comparable (const std::string& path)
{
    std::error_code error;
    const auto canonical = fs::weakly_canonical (path, error);
    return error ? fs::path (path).lexically_normal() : canonical;
}

// Two inputs with one name, in different folders or with different
// extensions, would write one file; and no output may be an input.
void checkOutputsApart (const std::vector<std::string>& inputs, const std::string& folder)
{
    std::map<fs::path, std::string> writers, readers;
    for (const auto& input : inputs)
        readers.emplace (comparable (input), input);
    for (const auto& input : inputs)
    {
        const auto output = outputFor (folder, input);
        const auto [earlier, fresh] = writers.emplace (comparable (output), input);
        if (! fresh)
            throw usageError ("--out-dir " + folder + ": " + earlier->second + " and " + input + " would both be written to "
                              + output + "; rename one, or render them into different folders");
        if (const auto read = readers.find (comparable (output)); read != readers.end())
            throw usageError ("--out-dir " + folder + ": the output " + output + " would overwrite the input " + read->second
                              + "; choose another folder");
    }
}

FileTask taskFor (const RenderOptions& options, const std::string& input)
{
    return { input, outputFor (*options.outputFolder, input), std::nullopt, "quintaloom-render: " + input + ": ", false, false, false };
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
    const auto& folder = *options.outputFolder;
    checkWritableFolder (folder, "--out-dir " + folder);
    checkOutputsApart (options.inputs, folder);
    // Said once for the run, not for each file.
    for (const auto& warning : assumptionWarnings (options, plan.changes, voices))
        std::fprintf (stderr, "quintaloom-render: warning: %s\n", warning.c_str());
    if (! options.quiet)
        std::fprintf (stderr, "quintaloom-render: %s\n", settingsLine (voices, options.settings).c_str());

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

    std::fprintf (stderr, "quintaloom-render: %zu rendered, %zu failed\n", options.inputs.size() - failed, failed.load());
    return failed > 0 ? ioErrorCode : 0;
}
