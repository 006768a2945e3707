#include "OutputFile.h"

#include "CheckedFileStream.h"
#include "ToolError.h"
#include "wav/FloatWav.h"

#include <sndfile.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace
{
std::string pathOf (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

// An interrupted render (Ctrl-C, a kill) unwinds nothing, so the handler
// removes the temporary files itself; each path is copied where the handler
// can read it without allocating, one slot per output open at once (a run
// of many files writes two at a time). Once set, the handler stays: with no
// path in a slot it only does what the signal does by default.
constexpr int slots = 4;
char temporaryPaths[slots][4096] = {};
std::atomic<bool> slotTaken[slots] = {};
constexpr int interruptions[] = { SIGINT, SIGTERM, SIGHUP };

extern "C" void removeTemporariesAndStop (int signalNumber)
{
    for (const auto& path : temporaryPaths)
        if (path[0] != '\0')
            unlink (path);
    std::signal (signalNumber, SIG_DFL);
    std::raise (signalNumber);
}

// The slot taken, or -1 where the path is too long or no slot is free.
int removeOnInterruption (const juce::File& file)
{
    const std::string path = pathOf (file);
    if (path.size() >= sizeof (temporaryPaths[0]))
        return -1;
    for (int slot = 0; slot < slots; ++slot)
    {
        bool taken = false;
        if (! slotTaken[slot].compare_exchange_strong (taken, true))
            continue;
        std::memcpy (temporaryPaths[slot], path.c_str(), path.size() + 1);
        for (const int signalNumber : interruptions)
            std::signal (signalNumber, removeTemporariesAndStop);
        return slot;
    }
    return -1;
}

void stopRemovingOnInterruption (int slot)
{
    if (slot < 0)
        return;
    temporaryPaths[slot][0] = '\0';
    slotTaken[slot] = false;
}

// libsndfile writes through the checked stream, so a disk that fills up,
// even while the header is completed on closing, fails the render.
CheckedFileStream& streamOf (void* user)
{
    return *static_cast<CheckedFileStream*> (user);
}

sf_count_t streamLength (void* user)
{
    return streamOf (user).length();
}

sf_count_t streamSeek (sf_count_t offset, int whence, void* user)
{
    auto& stream = streamOf (user);
    const sf_count_t base = whence == SEEK_CUR ? stream.getPosition() : whence == SEEK_END ? stream.length() : 0;
    stream.setPosition (base + offset);
    return stream.getPosition();
}

sf_count_t streamRead (void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t streamWrite (const void* data, sf_count_t bytes, void* user)
{
    return streamOf (user).write (data, (size_t) bytes) ? bytes : 0;
}

sf_count_t streamTell (void* user)
{
    return streamOf (user).getPosition();
}

SF_VIRTUAL_IO checkedStreamIo { streamLength, streamSeek, streamRead, streamWrite, streamTell };
} // namespace

OutputFile::OutputFile (const juce::File& targetFile, const OutputFormat& format, double rate, int channelCount, SampleDepth depth,
                        bool writeRf64, float level)
    : target (targetFile), temporary (targetFile), channels (channelCount), sampleRate (rate), rf64 (writeRf64),
      limitedToWavSize (format.libsndfileFormat == SF_FORMAT_WAV && ! writeRf64), frameBytes (channelCount * depth.bits / 8),
      gain (level)
{
    interruptionSlot = removeOnInterruption (temporary.getFile());
    try
    {
        stream = std::make_unique<CheckedFileStream> (temporary.getFile(), intact);
        if (! stream->openedOk())
            throw ioError ("cannot write " + pathOf (target) + ": " + stream->getStatus().getErrorMessage().toStdString());
        if (isFloatWav (format, depth))
        {
            writeFloatWavHeader();
            return;
        }

        SF_INFO info {};
        info.samplerate = (int) sampleRate;
        info.channels = channels;
        info.format = libsndfileFormatFor (format, depth);
        if (rf64)
            info.format = (info.format & ~SF_FORMAT_TYPEMASK) | SF_FORMAT_RF64;
        file = sf_open_virtual (&checkedStreamIo, SFM_WRITE, &info, stream.get());
        if (file == nullptr)
            throw ioError ("cannot write " + pathOf (target) + " as " + format.name + " at " + std::to_string (info.samplerate)
                           + " Hz with " + std::to_string (depth.bits) + " bits: " + sf_strerror (nullptr));
        // An RF64 that fits is written as the WAV it can be, which every reader takes.
        if (rf64)
            sf_command (file, SFC_RF64_AUTO_DOWNGRADE, nullptr, SF_TRUE);
        // Integer outputs saturate rather than wrap where the harmony peaks past full scale.
        sf_command (file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    }
    catch (...)
    {
        stopRemovingOnInterruption (interruptionSlot);
        throw;
    }
}

OutputFile::~OutputFile()
{
    close();
    stream.reset();
    stopRemovingOnInterruption (interruptionSlot);
}

void OutputFile::close()
{
    if (file != nullptr)
        sf_close (file);
    file = nullptr;
}

// The samples go out in the machine's byte order.
#if ! JUCE_LITTLE_ENDIAN
 #error "float WAV samples are written as they lie in memory, which must be little-endian"
#endif

namespace
{
// Room for any header a WAV writer puts before the samples.
constexpr uint64_t wavHeaderAllowance = 4096;
constexpr uint64_t largestWav = 0xFFFFFFFFu;
} // namespace

void OutputFile::writeFloatWavHeader()
{
    const std::string header = rf64 ? longFloatWavHeader (channels, sampleRate, (uint64_t) framesWritten)
                                    : floatWavHeader (channels, sampleRate, (uint64_t) framesWritten);
    stream->setPosition (0);
    stream->write (header.data(), header.size());
}

const float* OutputFile::levelled (const float* interleaved, int64_t frames)
{
    if (gain == 1.0f)
        return interleaved;
    scaled.assign (interleaved, interleaved + frames * channels);
    for (auto& sample : scaled)
        sample *= gain;
    return scaled.data();
}

void OutputFile::write (const float* interleaved, int64_t frames)
{
    framesWritten += frames;
    // Only a stated length that was short of the data brings a plain WAV here.
    if (limitedToWavSize && (uint64_t) framesWritten * (uint64_t) frameBytes + wavHeaderAllowance > largestWav)
        throw ioError ("the output passes the 4 GiB a WAV file can hold, although its input stated a length that fitted; write FLAC instead");
    const float* samples = levelled (interleaved, frames);
    const bool written = file != nullptr ? sf_writef_float (file, samples, frames) == frames
                                         : stream->write (samples, (size_t) (frames * channels) * sizeof (float));
    if (! written || ! intact)
        throw ioError ("the output could not be written (disk full?)");
}

void OutputFile::commit()
{
    // libsndfile completes its headers as it closes; a float WAV's header
    // states the length now that it is known.
    if (file == nullptr)
        writeFloatWavHeader();
    close();
    stream.reset();
    if (! intact)
        throw ioError ("the output could not be written (disk full?)");
    if (! temporary.overwriteTargetFileWithTemporary())
        throw ioError ("cannot replace " + pathOf (target));
}
