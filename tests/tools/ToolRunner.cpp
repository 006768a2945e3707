/*
 * Runs an external program through the shell with every argument single-quoted. Its output and
 * error streams go to files in a scratch folder of their own, and those files are read back into a
 * RunResult. ScratchFolder makes a unique folder with mkdtemp and removes it, with everything in
 * it, when the object is destroyed.
 */
#include "ToolRunner.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/wait.h>

namespace
{
std::string shellQuoted (const std::string& text)
{
    std::string quoted = "'";
    for (const char c : text)
        quoted += c == '\'' ? std::string ("'\\''") : std::string (1, c);
    return quoted + "'";
}
} // namespace

std::string readText (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    return std::string ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
}

void writeText (const std::string& path, const std::string& text)
{
    std::ofstream (path, std::ios::binary) << text;
}

RunResult runProgram (const std::string& program, const std::vector<std::string>& arguments, int timeLimitSeconds)
{
    // The streams go to a folder of their own, so the caller's folders hold
    // only what the program wrote.
    const ScratchFolder streams;
    // With a positive limit, timeout sends KILL once the limit runs out; zero or a negative number
    // runs the program with no limit.
    std::string command = timeLimitSeconds > 0 ? "timeout -s KILL " + std::to_string (timeLimitSeconds) + " " : "";
    command += shellQuoted (program);
    for (const auto& argument : arguments)
        command += " " + shellQuoted (argument);
    // Standard input comes from /dev/null, so a program that reads it sees end of file instead of
    // waiting.
    command += " >" + shellQuoted (streams.path ("out")) + " 2>" + shellQuoted (streams.path ("err")) + " </dev/null";

    const int status = std::system (command.c_str());
    RunResult result;
    // A shell status that is not a normal exit is reported as -1.
    result.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    result.standardOutput = readText (streams.path ("out"));
    result.standardError = readText (streams.path ("err"));
    return result;
}

ScratchFolder::ScratchFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quintaloom-test-XXXXXX").string();
    // mkdtemp overwrites the XXXXXX inside pattern's own buffer, so after success pattern holds
    // the name of the folder it made.
    if (mkdtemp (pattern.data()) == nullptr)
        throw std::runtime_error ("cannot make a scratch folder under " + pattern);
    folder = pattern;
}

ScratchFolder::~ScratchFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all (folder, ignored);
}

std::vector<std::string> ScratchFolder::fileNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator (folder))
        names.push_back (entry.path().filename().string());
    // Sorted because directory_iterator gives no fixed order.
    std::sort (names.begin(), names.end());
    return names;
}
