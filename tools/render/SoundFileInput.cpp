#include "SoundFileInput.h"

#include "ToolError.h"

#include <sndfile.h>

#include <filesystem>

namespace
{
SampleDepth depthOf (int format)
{
    switch (format & SF_FORMAT_SUBMASK)
    {
        case SF_FORMAT_PCM_S8:
        case SF_FORMAT_PCM_U8:
        case SF_FORMAT_PCM_16: return { 16, false };
        case SF_FORMAT_PCM_24: return { 24, false };
        case SF_FORMAT_PCM_32: return { 32, false };
        default: return { 32, true };
    }
}

// An MP3 states its length from its Xing header, which leaves the encoder's
// delay and padding in, or without one estimates it from the file's size and
// bit rate, which a tag or a varying rate throws off by a percent or so.
// Only a shortfall past that means audio is missing.
int64_t shortfallAllowedFor (int format, int64_t statedFrames)
{
    constexpr int64_t mpegFrameSamples = 1152;
    if ((format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG)
        return 0;
    return statedFrames / 50 + 3 * mpegFrameSamples;
}

// libsndfile clamps a data length that runs past the end of the file and
// says so only in its log: "data : 4294967280 (should be 0)" for WAV and
// AIFF, "does not match value from 'ds64' chunk" for RF64.
bool logSaysHeaderOverstates (SNDFILE* file)
{
    char log[16384] = {};
    sf_command (file, SFC_GET_LOG_INFO, log, sizeof (log));
    const std::string text (log);
    return text.find ("(should be") != std::string::npos || text.find ("does not match") != std::string::npos;
}

void checkIsFile (const std::string& path)
{
    std::error_code error;
    const auto status = std::filesystem::status (path, error);
    if (! std::filesystem::exists (status))
        throw ioError ("cannot read " + path + ": no such file");
    if (std::filesystem::is_directory (status))
        throw ioError ("cannot read " + path + ": it is a folder");
}
} // namespace

SoundFileInput::SoundFileInput (const std::string& path) : filePath (path)
{
    checkIsFile (path);
    SF_INFO info {};
    file = sf_open (path.c_str(), SFM_READ, &info);
    if (file == nullptr)
        throw ioError ("cannot read " + path + " as audio: " + sf_strerror (nullptr));

    channelCount = info.channels;
    rate = (double) info.samplerate;
    stated = info.frames;
    sampleDepth = depthOf (info.format);
    shortfallAllowed = shortfallAllowedFor (info.format, stated);
    headerOverstates = logSaysHeaderOverstates (file);
    if (channelCount < 1 || channelCount > 2)
    {
        sf_close (file);
        throw ioError (path + " has " + std::to_string (channelCount) + " channels; the plug-in takes mono or stereo");
    }
}

SoundFileInput::~SoundFileInput()
{
    sf_close (file);
}

int64_t SoundFileInput::read (float* interleaved, int64_t frames)
{
    if (ended || frames <= 0)
        return 0;
    const sf_count_t got = sf_readf_float (file, interleaved, frames);
    if (sf_error (file) != SF_ERR_NO_ERROR)
        throw ioError ("cannot read " + filePath + " to its end: " + sf_strerror (file));
    ended = got < frames;
    delivered += got;
    return got;
}

bool SoundFileInput::endedEarly() const
{
    return ended && (headerOverstates || stated - delivered > shortfallAllowed);
}
