/*
 * Turns a --state value into the text the plug-in reads: the contents of the named regular file,
 * with trailing NULs and line ends dropped, or else the value itself. Either way the text is split
 * at commas, each field must be a number wholeFiniteDecimal reads that lies from 0 to 1, and there
 * may be no more fields than parameters. A failing check is a usage error quoting the field, or
 * naming the file.
 */
#include "StateText.h"

#include "FileNameText.h"
#include "ToolError.h"

#include "parameters/DecimalText.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
std::string fileContents (const std::string& path)
{
    std::ifstream file (path, std::ios::binary);
    std::string text ((std::istreambuf_iterator<char> (file)), std::istreambuf_iterator<char>());
    // Only the end is trimmed, so a file holding "0.5,1\r\n\0" gives "0.5,1", while a line end
    // inside the text still fails the check.
    while (! text.empty() && (text.back() == '\0' || text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

bool isUnitNumber (const std::string& field)
{
    const auto value = wholeFiniteDecimal (field);
    return value && *value >= 0.0 && *value <= 1.0;
}

void checkStateText (const std::string& text, const std::string& shown, int parameterCount)
{
    const std::string wanted = "; a state is up to " + std::to_string (parameterCount)
                               + " comma-separated values from 0 to 1, as the plug-in saves it, or a file holding one";
    int fields = 0;
    // fields counts the commas passed, so the loop ends with fields + 1 values read; an empty text
    // is one empty field and is refused.
    for (size_t start = 0;; ++fields)
    {
        const auto comma = text.find (',', start);
        // For the last field comma is npos, so the count wraps to a huge value and substr takes
        // the rest of the text.
        const std::string field = text.substr (start, comma - start);
        if (! isUnitNumber (field))
            throw usageError ("--state " + shown + ": value " + std::to_string (fields + 1) + " is '" + field
                              + "', not a number from 0 to 1" + wanted);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // "0.1,0.2,0.3" ends with fields at 2, three values; fewer values than parameters pass.
    if (fields + 1 > parameterCount)
        throw usageError ("--state " + shown + ": " + std::to_string (fields + 1) + " values" + wanted);
}
} // namespace

std::string stateTextFor (const std::string& value, int parameterCount)
{
    std::error_code error;
    // The error_code overloads report an unreadable path as not a file instead of throwing.
    const bool isFile = std::filesystem::is_regular_file (value, error);
    // A value that exists but is no regular file, such as a folder, falls through and is checked
    // as state text.
    if (! isFile && looksLikeFileName (value) && ! std::filesystem::exists (value, error))
        throw usageError ("--state: no such file: " + value);
    const std::string text = isFile ? fileContents (value) : value;
    checkStateText (text, isFile ? "file " + value : "'" + value + "'", parameterCount);
    return text;
}
