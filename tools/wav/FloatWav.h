#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A small WAV reader and writer for programs that must not depend on the
// plug-in's framework: the example phrase, the LV2 test host and the tests.
struct WavAudio
{
    double sampleRate = 44100.0;
    int bits = 32;
    bool floatingPoint = true;
    std::vector<std::vector<float>> channels;

    size_t frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

// Reads 16-, 24- or 32-bit integer or 32-bit float WAV; empty on any fault.
std::optional<WavAudio> readWav (const std::string& path);

// The header of a 32-bit float WAV holding `frames` frames, with the format
// chunk's extension size that non-PCM formats must carry; the samples follow
// it interleaved, little-endian. Empty when the data would pass the 4 GiB a
// WAV's sizes can state.
std::string floatWavHeader (int channels, double sampleRate, uint64_t frames);

// The same for an output that may pass 4 GiB: RF64 (64-bit sizes in a
// "ds64" chunk) where it does, else a WAV with a "JUNK" chunk in the
// ds64's place. Either is as long as the other, so the header can be
// chosen once the length is known, after the samples are written.
std::string longFloatWavHeader (int channels, double sampleRate, uint64_t frames);

// Writes 32-bit float WAV; false if the file could not be written whole.
bool writeFloatWav (const std::string& path, const WavAudio& audio);
