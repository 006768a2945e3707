#pragma once

#include <string>
#include <vector>

struct RunResult
{
    int exitCode = -1;
    std::string standardOutput;
    std::string standardError;
};

// Runs a program with the given arguments (no shell interpretation) and
// collects its exit code and both output streams. With a time limit, a run
// that hangs is killed and reports exit code 137.
RunResult runProgram (const std::string& program, const std::vector<std::string>& arguments, int timeLimitSeconds = 0);

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class ScratchFolder
{
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder (const ScratchFolder&) = delete;
    ScratchFolder& operator= (const ScratchFolder&) = delete;

    std::string path (const std::string& name) const { return folder + "/" + name; }
    std::vector<std::string> fileNames() const;

private:
    std::string folder;
};

std::string readText (const std::string& path);
void writeText (const std::string& path, const std::string& text);
