#include "OutputFolder.h"

#include "OutputPath.h"
#include "ToolError.h"

namespace fs = std::filesystem;

namespace
{
// The folder and those above it that are not there yet, outermost first.
std::vector<fs::path> missingFolders (const std::string& folder)
{
    fs::path path = fs::path (folder).lexically_normal();
    if (! path.has_filename())
        path = path.parent_path(); // "out/" names "out"
    std::vector<fs::path> missing;
    std::error_code error;
    for (; ! path.empty() && ! fs::exists (path, error); path = path.parent_path())
        missing.insert (missing.begin(), path);
    return missing;
}
} // namespace

OutputFolder::OutputFolder (const std::string& folder, const std::string& what) : created (missingFolders (folder))
{
    std::error_code error;
    if (made() && ! fs::create_directories (folder, error) && error)
    {
        removeIfEmpty();
        throw ioError (what + ": cannot make the folder: " + error.message());
    }
    try
    {
        checkWritableFolder (folder, what);
    }
    catch (...)
    {
        removeIfEmpty();
        throw;
    }
}

void OutputFolder::removeIfEmpty() const
{
    std::error_code error; // a folder something was written into stays, and so do those above it
    for (auto folder = created.rbegin(); folder != created.rend(); ++folder)
        if (! fs::remove (*folder, error))
            return;
}
