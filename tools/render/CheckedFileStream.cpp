#include "CheckedFileStream.h"

CheckedFileStream::CheckedFileStream (const juce::File& fileToWrite, bool& intactFlag)
    : file (fileToWrite), stream (fileToWrite), intact (intactFlag)
{
    intact = stream.openedOk();
}

CheckedFileStream::~CheckedFileStream()
{
    flush();
}

void CheckedFileStream::check (bool ok)
{
    if (! ok || stream.getStatus().failed())
        intact = false;
}

// A short write leaves the status untouched, so the file's size on disk is
// held against the furthest byte accepted.
void CheckedFileStream::flush()
{
    stream.flush();
    check (file.getSize() >= end);
}

bool CheckedFileStream::setPosition (juce::int64 position)
{
    flush();
    const bool ok = stream.setPosition (position);
    check (ok);
    return ok;
}

juce::int64 CheckedFileStream::getPosition()
{
    return stream.getPosition();
}

bool CheckedFileStream::write (const void* data, size_t numberOfBytes)
{
    const bool ok = stream.write (data, numberOfBytes);
    check (ok);
    end = juce::jmax (end, stream.getPosition());
    return ok;
}
