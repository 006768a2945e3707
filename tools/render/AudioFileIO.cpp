/*
 * Opens the input reader, picks and checks the output format and bit depth, and writes the output
 * through a temporary file. OutputFile opens a CheckedFileStream on the temporary file and hands
 * it to the format's writer. The stream's verdict lands in `intact`. commit closes the writer,
 * checks that verdict and only then moves the temporary file over the target. While an OutputFile
 * lives, SIGINT, SIGTERM and SIGHUP unlink the temporary file before the signal's default action
 * runs.
 */
#include "AudioFileIO.h"

#include "CheckedFileStream.h"
#include "ToolError.h"

#include <csignal>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace
{
std::string pathOf (const juce::File& file)
{
    return file.getFullPathName().toStdString();
}

bool isWriterFormat (const juce::AudioFormat& format)
{
    return format.getFormatName() == "WAV file" || format.getFormatName() == "AIFF file"
           || format.getFormatName() == "FLAC file";
}

std::string depthList (juce::AudioFormat& format)
{
    juce::StringArray depths;
    // Depths under 16 are left out of the list the error message offers.
    for (const int depth : format.getPossibleBitDepths())
        if (depth >= 16)
            depths.add (juce::String (depth));
    return depths.joinIntoString (", ").toStdString();
}

// An interrupted render (Ctrl-C, a kill) unwinds nothing, so the handler
// removes the temporary file itself; the path is copied where the handler
// can read it without allocating.
char temporaryPath[4096] = {};
constexpr int interruptions[] = { SIGINT, SIGTERM, SIGHUP };

extern "C" void removeTemporaryAndStop (int signalNumber)
{
    if (temporaryPath[0] != '\0')
        unlink (temporaryPath);
    // Restoring the default action and raising the signal again ends the process as the signal
    // would have, so the exit status still shows it.
    std::signal (signalNumber, SIG_DFL);
    std::raise (signalNumber);
}

void removeOnInterruption (const juce::File& file)
{
    const std::string path = pathOf (file);
    // A path too long for the buffer is never registered, and no handlers are installed for it.
    if (path.size() >= sizeof (temporaryPath))
        return;
    std::memcpy (temporaryPath, path.c_str(), path.size() + 1);
    for (const int signalNumber : interruptions)
        std::signal (signalNumber, removeTemporaryAndStop);
}

void stopRemovingOnInterruption()
{
    for (const int signalNumber : interruptions)
        std::signal (signalNumber, SIG_DFL);
    // With the path cleared, a handler that still runs unlinks nothing.
    temporaryPath[0] = '\0';
}
} // namespace

std::unique_ptr<juce::AudioFormatReader> openInput (juce::AudioFormatManager& formats, const juce::File& file)
{
    if (! file.existsAsFile())
        throw ioError ("cannot read " + pathOf (file) + ": no such file");
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    if (reader == nullptr)
        throw ioError ("cannot read " + pathOf (file) + ": not a WAV, AIFF, FLAC or Ogg Vorbis file");
    if (reader->numChannels < 1 || reader->numChannels > 2)
        throw ioError (pathOf (file) + " has " + std::to_string (reader->numChannels)
                       + " channels; the plug-in takes mono or stereo");
    return reader;
}

juce::AudioFormat& outputFormatFor (juce::AudioFormatManager& formats, const juce::File& file)
{
    auto* format = formats.findFormatForFileExtension (file.getFileExtension());
    if (format == nullptr || ! isWriterFormat (*format))
        throw usageError ("cannot write '" + file.getFileExtension().toStdString()
                          + "' files; the output must end in .wav, .aif, .aiff or .flac");
    return *format;
}

void checkBitDepth (juce::AudioFormat& format, int requestedBits)
{
    if (requestedBits != 0 && ! format.getPossibleBitDepths().contains (requestedBits))
        throw usageError ("--bits " + std::to_string (requestedBits) + ": a " + format.getFormatName().toStdString()
                          + " holds " + depthList (format) + " bits");
}

int outputBitDepth (juce::AudioFormat& format, int requestedBits, const juce::AudioFormatReader& input)
{
    if (requestedBits != 0)
        return requestedBits;
    // A floating-point input counts as 32 bits. If the format's depths lack the input's depth, 24
    // is used instead: a 16-bit input gives 16 wherever 16 is listed.
    const int inputBits = input.usesFloatingPointData ? 32 : (int) input.bitsPerSample;
    return format.getPossibleBitDepths().contains (inputBits) ? inputBits : 24;
}

void checkNotSameFile (const juce::File& input, const juce::File& output, const std::string& what)
{
    std::error_code error;
    // equivalent fails and returns false when the output does not exist yet, so a new output only
    // clashes if the two juce::File paths compare equal.
    const bool same = input == output || std::filesystem::equivalent (pathOf (input), pathOf (output), error);
    if (same)
        throw usageError ("the output " + pathOf (output) + " is " + what + "; choose another file");
}

OutputFile::OutputFile (const juce::File& target, juce::AudioFormat& format, double sampleRate, int channels, int bits)
    : target (target), temporary (target)
{
    // The file is registered before the stream opens, so an interruption during setup still
    // removes it.
    removeOnInterruption (temporary.getFile());
    try
    {
        auto stream = std::make_unique<CheckedFileStream> (temporary.getFile(), intact);
        if (! stream->openedOk())
            throw ioError ("cannot write " + pathOf (target) + ": " + stream->getStatus().getErrorMessage().toStdString());

        // On success the writer owns the stream, hence the release below. If no writer is made,
        // `stream` still deletes it when the exception unwinds.
        audioWriter.reset (format.createWriterFor (stream.get(), sampleRate, (unsigned int) channels, bits, {}, 0));
        if (audioWriter == nullptr)
            throw ioError ("cannot write " + pathOf (target) + " as " + format.getFormatName().toStdString() + " at "
                           + std::to_string ((int) sampleRate) + " Hz with " + std::to_string (bits) + " bits");
        stream.release();
    }
    catch (...)
    {
        // The destructor never runs when the constructor throws, so the handlers are cleared here.
        stopRemovingOnInterruption();
        throw;
    }
}

OutputFile::~OutputFile()
{
    stopRemovingOnInterruption();
}

void OutputFile::commit()
{
    // The writer completes the file's header as it closes.
    audioWriter.reset();
    // `intact` turns false on any failed or short write, seek or flush, including the final flush
    // made as the reset deletes the stream.
    if (! intact)
        throw ioError ("the output could not be written (disk full?)");
    if (! temporary.overwriteTargetFileWithTemporary())
        throw ioError ("cannot replace " + pathOf (target));
}
