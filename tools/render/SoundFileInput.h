#pragma once

#include "SampleDepth.h"

#include <cstdint>
#include <string>

struct sf_private_tag;

// An audio file opened for reading through libsndfile. Plain C++, so the
// fuzzing harness can drive exactly the path the renderer reads through.
//
// Nothing here trusts a length the file states: the renderer reads until the
// data ends, and statedFrames() only estimates progress.
class SoundFileInput
{
public:
    // Throws an I/O error naming the file when it is missing, a folder, not
    // audio libsndfile can decode, or neither mono nor stereo.
    explicit SoundFileInput (const std::string& path);
    ~SoundFileInput();
    SoundFileInput (const SoundFileInput&) = delete;
    SoundFileInput& operator= (const SoundFileInput&) = delete;

    const std::string& path() const { return filePath; }
    int channels() const { return channelCount; }
    double sampleRate() const { return rate; }
    int64_t statedFrames() const { return stated; }

    // The depth an output "as the input" takes: 16, 24 or 32 bits integer,
    // or floating point, which also stands for every compressed format.
    SampleDepth depth() const { return sampleDepth; }

    // Reads up to `frames` interleaved frames; fewer only where the data ends.
    // Throws an I/O error if the file cannot be read.
    int64_t read (float* interleaved, int64_t frames);

    int64_t framesRead() const { return delivered; }

    // True once the data has ended short of what the header states, by more
    // than an MP3's estimate of its length can be off.
    bool endedEarly() const;

private:
    std::string filePath;
    sf_private_tag* file = nullptr;
    int channelCount = 0;
    double rate = 0.0;
    int64_t stated = 0;
    SampleDepth sampleDepth;
    int64_t shortfallAllowed = 0;
    bool headerOverstates = false;
    bool ended = false;
    int64_t delivered = 0;
};
