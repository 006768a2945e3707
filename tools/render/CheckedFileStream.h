#pragma once

#include <juce_core/juce_core.h>

// A file stream that remembers whether every byte it accepted reached the
// disk. juce::FileOutputStream drops the result of the buffer flush it does
// on setPosition and on closing, so a disk that fills up while an audio
// writer completes its file would otherwise go unnoticed and a truncated
// file would be taken for a finished one.
class CheckedFileStream final : public juce::OutputStream
{
public:
    // `intact` must outlive the stream: audio writers own and delete their
    // stream, and the verdict is wanted after that.
    CheckedFileStream (const juce::File& file, bool& intact);
    ~CheckedFileStream() override;

    bool openedOk() const { return stream.openedOk(); }
    juce::Result getStatus() const { return stream.getStatus(); }

    void flush() override;
    bool setPosition (juce::int64 position) override;
    juce::int64 getPosition() override;

    // One past the furthest byte written.
    juce::int64 length() const { return end; }
    bool write (const void* data, size_t numberOfBytes) override;

private:
    void check (bool ok);

    juce::File file;
    juce::FileOutputStream stream;
    bool& intact;
    juce::int64 end = 0;
};
