// Whether the renderer's output stream notices bytes that never reached the disk.

#include "ToolRunner.h"

#include "render/CheckedFileStream.h"

#include <gtest/gtest.h>

namespace
{
// Writes a few bytes, fewer than the stream buffers, and closes the stream:
// the only write to the file happens as it closes.
bool writeSmallFile (const juce::File& file)
{
    bool intact = false;
    {
        CheckedFileStream stream (file, intact);
        stream.write ("RIFF", 4);
        stream.setPosition (0);
        stream.write ("WAVE", 4);
    }
    return intact;
}
} // namespace

TEST (CheckedFileStream, KnowsWhetherEveryByteReachedTheFile)
{
    const ScratchFolder folder;
    struct Case
    {
        const char* what;
        std::string path;
        bool intact;
    };
    const Case cases[] = {
        { "a writable file", folder.path ("out.wav"), true },
        { "a full disk", "/dev/full", false },
        { "a missing folder", folder.path ("absent/out.wav"), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        EXPECT_EQ (writeSmallFile (juce::File (c.path)), c.intact);
    }
    EXPECT_EQ (readText (folder.path ("out.wav")), "WAVE");
}
