#pragma once

#include <stdexcept>
#include <string>

// A failure the program reports in one line and turns into its exit code:
// 2 when the command line is wrong, 1 when a file cannot be read or written.
struct ToolError : std::runtime_error
{
    ToolError (int code, const std::string& message) : std::runtime_error (message), exitCode (code) {}

    int exitCode;
};

constexpr int usageErrorCode = 2;
constexpr int ioErrorCode = 1;

inline ToolError usageError (const std::string& message) { return ToolError (usageErrorCode, message); }
inline ToolError ioError (const std::string& message) { return ToolError (ioErrorCode, message); }
