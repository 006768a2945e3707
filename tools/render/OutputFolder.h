#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A folder the outputs go into, made where it is missing, with any missing
// folders above it. removeIfEmpty() takes away again those it made that
// stayed empty, so a run that wrote nothing leaves nothing behind.
class OutputFolder
{
public:
    // Throws an I/O error starting with `what`, with the system's reason,
    // when the folder cannot be made or written.
    OutputFolder (const std::string& folder, const std::string& what);

    bool made() const { return ! created.empty(); }
    void removeIfEmpty() const;

private:
    std::vector<std::filesystem::path> created; // outermost first
};
