/*
 * Picks one entry of a fixed table of output formats, by the output's extension or by a --format
 * name, and checks a --bits request against what that entry holds. It then turns the settled depth
 * into a libsndfile format code. outputFormatFor or outputFormatNamed come first; checkBitDepth
 * and outputBitDepth then settle the depth, and libsndfileFormatFor, isFloatWav and needsRf64 read
 * the same entry with that depth. The usage errors list the accepted choices from the table
 * itself, so messages follow any entry added to it.
 */
#include "OutputFormats.h"

#include "ListText.h"
#include "ToolError.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace
{
// The first extension of each entry is the one that messages and --format use. Only WAV holds
// floating point, so --bits 32 is refused for AIFF and FLAC, and a 32 in integerBits can only be
// matched by an input's depth.
const OutputFormat formats[] = {
    { "WAV", SF_FORMAT_WAV, { ".wav" }, { 16, 24, 32 }, true },
    { "AIFF", SF_FORMAT_AIFF, { ".aiff", ".aif" }, { 16, 24, 32 }, false },
    { "FLAC", SF_FORMAT_FLAC, { ".flac" }, { 16, 24 }, false },
};

std::string lowerCase (std::string text)
{
    for (auto& c : text)
        c = (char) std::tolower ((unsigned char) c);
    return text;
}

bool holds (const OutputFormat& format, SampleDepth depth)
{
    if (depth.floatingPoint)
        return format.holdsFloatingPoint;
    return std::find (format.integerBits.begin(), format.integerBits.end(), depth.bits) != format.integerBits.end();
}

// What --bits N asks for.
SampleDepth requestedDepth (int bits)
{
    // 32 always means floating point, never 32-bit integer.
    return { bits, bits == 32 };
}

// The depths --bits can ask of the format.
std::string depthList (const OutputFormat& format)
{
    std::vector<std::string> depths;
    for (const int bits : { 16, 24, 32 })
        if (holds (format, requestedDepth (bits)))
            depths.push_back (std::to_string (bits));
    return listText (depths);
}

// Past the stated length: more than any tail the renderer feeds, and what
// a length estimated from a file's size, as an MP3's can be, may be short.
constexpr double allowanceSeconds = 60.0;
constexpr double allowanceShare = 0.01;
constexpr double headerAllowance = 4096.0;
constexpr uint64_t largestWav = 0xFFFFFFFFu;

// The format names are read letter by letter ("an AIFF file") but for WAV.
std::string withArticle (const std::string& formatName)
{
    // rfind at position 0 tests for a prefix: "AIFF" gives "an AIFF", while "WAV" and "FLAC" take
    // "a".
    return (formatName.rfind ("A", 0) == 0 ? "an " : "a ") + formatName;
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
    // The extension is the last dot and what follows it, so "mix.final.WAV" gives ".WAV", which is
    // matched as ".wav"; a name that is only ".wav" has no extension.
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

const OutputFormat& outputFormatNamed (const std::string& name)
{
    std::vector<std::string> names;
    for (const auto& format : formats)
    {
        // Only the first extension counts, so "aif" is refused here even though ".aif" names an
        // output.
        if (lowerCase (name) == format.extensions[0].substr (1))
            return format;
        names.push_back (format.extensions[0].substr (1));
    }
    throw usageError ("--format " + name + ": the renderer writes " + listText (names));
}

void checkBitDepth (const OutputFormat& format, int requestedBits)
{
    // A requestedBits of 0 means --bits was not given.
    if (requestedBits != 0 && ! holds (format, requestedDepth (requestedBits)))
        throw usageError ("--bits " + std::to_string (requestedBits) + ": " + withArticle (format.name) + " file holds "
                          + depthList (format) + " bits");
}

SampleDepth outputBitDepth (const OutputFormat& format, int requestedBits, SampleDepth input)
{
    if (requestedBits != 0)
        return requestedDepth (requestedBits);
    // A 32-bit float input to FLAC comes out as 24-bit integer; a 16-bit input to AIFF stays
    // 16-bit.
    return holds (format, input) ? input : SampleDepth { 24, false };
}

int libsndfileFormatFor (const OutputFormat& format, SampleDepth depth)
{
    if (depth.floatingPoint)
        return format.libsndfileFormat | SF_FORMAT_FLOAT;
    if (depth.bits == 16)
        return format.libsndfileFormat | SF_FORMAT_PCM_16;
    if (depth.bits == 24)
        return format.libsndfileFormat | SF_FORMAT_PCM_24;
    // Any other bit count gets 32-bit PCM.
    return format.libsndfileFormat | SF_FORMAT_PCM_32;
}

bool isFloatWav (const OutputFormat& format, SampleDepth depth)
{
    return format.libsndfileFormat == SF_FORMAT_WAV && depth.floatingPoint;
}

// In floating point, as a stated length can be anything up to 2^63 frames.
double predictedWavBytes (SampleDepth depth, int channels, double sampleRate, int64_t statedFrames)
{
    // Take 24-bit stereo at 48000 Hz for one hour, 172,800,000 frames: times 1.01 is 174,528,000,
    // and 60 s adds 2,880,000, giving 177,408,000 frames. Times 2 channels times 3 bytes is
    // 1,064,448,000, plus 4096, which is well under 4 GiB, so plain WAV.
    const double frames = (double) statedFrames * (1.0 + allowanceShare) + allowanceSeconds * sampleRate;
    return frames * channels * (depth.bits / 8) + headerAllowance;
}

bool needsRf64 (const OutputFormat& format, SampleDepth depth, int channels, double sampleRate, int64_t statedFrames)
{
    // Only WAV is weighed; AIFF and FLAC never get RF64.
    return format.libsndfileFormat == SF_FORMAT_WAV && predictedWavBytes (depth, channels, sampleRate, statedFrames) > (double) largestWav;
}
