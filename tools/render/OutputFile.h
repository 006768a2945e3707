#pragma once

#include "OutputFormats.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

struct sf_private_tag;
class CheckedFileStream;

// The render's output. It is written to a temporary file beside the target,
// which replaces the target only once the render is whole.
//
// A WAV output that needsRf64() is written as RF64, or as plain WAV should
// it end up fitting; every sample is multiplied by `gain`, the output's level.
class OutputFile
{
public:
    OutputFile (const juce::File& target, const OutputFormat& format, double sampleRate, int channels, SampleDepth depth,
                bool rf64, float gain);
    ~OutputFile();
    OutputFile (const OutputFile&) = delete;
    OutputFile& operator= (const OutputFile&) = delete;

    // Throws an I/O error when the frames do not reach the file.
    void write (const float* interleaved, int64_t frames);

    // Finishes the file and moves it over the target.
    void commit();

private:
    void close();
    void writeFloatWavHeader();
    const float* levelled (const float* interleaved, int64_t frames);

    juce::File target;
    juce::TemporaryFile temporary;
    bool intact = false;
    std::unique_ptr<CheckedFileStream> stream;
    sf_private_tag* file = nullptr; // null for a float WAV, written directly
    int channels;
    double sampleRate;
    bool rf64;
    bool limitedToWavSize; // a plain WAV, which cannot pass 4 GiB
    int frameBytes;
    float gain;
    std::vector<float> scaled; // a block at the output's level
    int64_t framesWritten = 0;
    int interruptionSlot = -1; // where the handler of Ctrl-C finds the temporary file
};
