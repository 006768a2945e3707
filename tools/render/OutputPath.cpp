/*
 * Checks the output and plot paths before any file is opened. A name the user must change gets a
 * usage error; a folder the system refuses gets an I/O error. checkPlotPath runs the other checks
 * for the --plot picture.
 */
#include "OutputPath.h"

#include "OutputFormats.h"
#include "ToolError.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

void checkOutputPath (const std::string& output)
{
    if (output == "-")
        throw usageError ("cannot write to standard output; name an output file ending in " + outputExtensionList());
    std::error_code error;
    // With an error code, a missing or unreadable path counts as no folder and passes.
    if (fs::is_directory (output, error))
        throw usageError ("the output " + output + " is a folder; name a file in it");
}

void checkNotSameFile (const std::string& input, const std::string& output, const std::string& what)
{
    std::error_code inputError, outputError, linkError;
    // weakly_canonical resolves ".", ".." and links through the parts that exist, so
    // "out/../in.wav" matches "in.wav" even before the output exists.
    const auto inputPath = fs::weakly_canonical (input, inputError);
    const auto outputPath = fs::weakly_canonical (output, outputError);
    const bool samePath = ! inputError && ! outputError && inputPath == outputPath;
    // equivalent also catches hard links to the same file; where either file is missing it only
    // sets linkError and gives false.
    if (samePath || fs::equivalent (input, output, linkError))
        throw usageError ("the output " + output + " is " + what + "; choose another file");
}

void checkWritableFolder (const std::string& folder, const std::string& what)
{
    std::error_code error;
    if (fs::exists (folder, error) && ! fs::is_directory (folder, error))
        throw ioError (what + ": " + folder + " is not a folder");
    // Making a file in a folder needs both write and search permission; a missing folder fails
    // here with the system's reason.
    if (access (folder.c_str(), W_OK | X_OK) != 0)
        throw ioError (what + ": " + std::strerror (errno));
}

void checkPlotPath (const std::string& plot, const std::vector<std::string>& otherFiles)
{
    const auto extension = fs::path (plot).extension().string();
    if (extension != ".png" && extension != ".PNG")
        throw usageError ("--plot " + plot + ": the picture is a PNG file; name it ending in .png");
    std::error_code error;
    if (fs::is_directory (plot, error))
        throw usageError ("--plot " + plot + " is a folder; name a file in it");
    for (const auto& other : otherFiles)
        checkNotSameFile (other, plot, "also the file " + other);
    const auto folder = fs::path (plot).parent_path();
    // A bare file name has an empty parent, which means the current folder.
    checkWritableFolder (folder.empty() ? "." : folder.string(), "cannot write the plot " + plot);
}
