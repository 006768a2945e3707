#include "OutputFormats.h"

#include "ToolError.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>

namespace
{
const OutputFormat wav { "WAV", SF_FORMAT_WAV, { 16, 24, 32 } };
const OutputFormat aiff { "AIFF", SF_FORMAT_AIFF, { 16, 24 } };
const OutputFormat flac { "FLAC", SF_FORMAT_FLAC, { 16, 24 } };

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
    std::string list;
    for (const int depth : format.depths)
        list += (list.empty() ? "" : ", ") + std::to_string (depth);
    return list;
}
} // namespace

const OutputFormat& outputFormatFor (const std::string& extension)
{
    const std::string wanted = lowerCase (extension);
    if (wanted == ".wav")
        return wav;
    if (wanted == ".aif" || wanted == ".aiff")
        return aiff;
    if (wanted == ".flac")
        return flac;
    throw usageError ("cannot write '" + extension + "' files; the output must end in .wav, .aif, .aiff or .flac");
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
