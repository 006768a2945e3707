#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

// Input and output files for the renderer. Output goes to a temporary file
// beside the target, which replaces the target only once the render is whole.

std::unique_ptr<juce::AudioFormatReader> openInput (juce::AudioFormatManager& formats, const juce::File& file);

// The writer format for the output's extension: WAV, AIFF or FLAC.
juce::AudioFormat& outputFormatFor (juce::AudioFormatManager& formats, const juce::File& file);

// requestedBits 0 means "as the input": its depth, 32 (float) for a
// floating-point input, 24 where the format cannot hold that.
int outputBitDepth (juce::AudioFormat& format, int requestedBits, const juce::AudioFormatReader& input);
void checkBitDepth (juce::AudioFormat& format, int requestedBits);

// `what` names the input in the message: "the input", "the MIDI file".
void checkNotSameFile (const juce::File& input, const juce::File& output, const std::string& what);

class OutputFile
{
public:
    OutputFile (const juce::File& target, juce::AudioFormat& format, double sampleRate, int channels, int bits);
    ~OutputFile();
    OutputFile (const OutputFile&) = delete;
    OutputFile& operator= (const OutputFile&) = delete;

    juce::AudioFormatWriter& writer() { return *audioWriter; }

    // Finishes the file and moves it over the target.
    void commit();

private:
    juce::File target;
    juce::TemporaryFile temporary;
    bool intact = false; // set by the writer's stream, which lives no longer than the writer
    std::unique_ptr<juce::AudioFormatWriter> audioWriter;
};
