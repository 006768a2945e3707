#include "OutputFormats.h"

#include "ListText.h"
#include "ToolError.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace
{
const OutputFormat formats[] = {
    { "WAV", SF_FORMAT_WAV, { ".wav" }, { 16, 24, 32 } },
    { "AIFF", SF_FORMAT_AIFF, { ".aiff", ".aif" }, { 16, 24 } },
    { "FLAC", SF_FORMAT_FLAC, { ".flac" }, { 16, 24 } },
};

std::string lowerCase (std::string text)
{
    for (auto& c : text)
        c = (char) std::tolower ((unsigned char) c);
    return text;
}

bool holds (const OutputFormat& format, int bits)
{
    return std::find (format.depths.begin(), format.depths.end(), bits) != format.depths.end();
}

std::string depthList (const OutputFormat& format)
{
    std::vector<std::string> depths;
    for (const int depth : format.depths)
        depths.push_back (std::to_string (depth));
    return listText (depths);
}
} // namespace

std::string outputExtensionList()
{
    std::vector<std::string> extensions;
    for (const auto& format : formats)
        extensions.push_back (format.extensions[0]);
    return listText (extensions);
}

const OutputFormat& outputFormatFor (const std::string& output)
{
    const std::string extension = std::filesystem::path (output).extension().string();
    if (extension.empty())
        throw usageError ("the output " + output + " has no extension to choose its format by; end its name in "
                          + outputExtensionList());
    for (const auto& format : formats)
        for (const auto& known : format.extensions)
            if (lowerCase (extension) == known)
                return format;
    throw usageError ("cannot write '" + extension + "' files; the output must end in " + outputExtensionList());
}

void checkBitDepth (const OutputFormat& format, int requestedBits)
{
    if (requestedBits != 0 && ! holds (format, requestedBits))
        throw usageError ("--bits " + std::to_string (requestedBits) + ": a " + format.name + " file holds "
                          + depthList (format) + " bits");
}

int outputBitDepth (const OutputFormat& format, int requestedBits, int inputBits)
{
    if (requestedBits != 0)
        return requestedBits;
    return holds (format, inputBits) ? inputBits : 24;
}

int libsndfileFormatFor (const OutputFormat& format, int bits)
{
    if (bits == 16)
        return format.libsndfileFormat | SF_FORMAT_PCM_16;
    if (bits == 24)
        return format.libsndfileFormat | SF_FORMAT_PCM_24;
    return format.libsndfileFormat | SF_FORMAT_FLOAT;
}

bool isFloatWav (const OutputFormat& format, int bits)
{
    return format.libsndfileFormat == SF_FORMAT_WAV && bits == 32;
}
