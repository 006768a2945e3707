#pragma once

#include "SampleDepth.h"

#include <cstdint>
#include <string>
#include <vector>

// The formats the renderer writes, chosen by the output's extension.
struct OutputFormat
{
    const char* name;
    int libsndfileFormat; // major format, SF_FORMAT_*
    std::vector<std::string> extensions; // lower case, the usual one first
    std::vector<int> integerBits;
    bool holdsFloatingPoint;
};

// ".wav, .aiff or .flac": the usual extension of each format, for messages.
std::string outputExtensionList();

// The format the output's extension names, in any case. Throws a usage error
// for a name without an extension or one the renderer cannot write.
const OutputFormat& outputFormatFor (const std::string& output);

// --format NAME: a format by its usual extension without the dot, in any
// case (wav, aiff, flac). Throws a usage error for any other.
const OutputFormat& outputFormatNamed (const std::string& name);

// --bits: 16 or 24 bits integer, or 32 floating point.
void checkBitDepth (const OutputFormat& format, int requestedBits);

// requestedBits 0 means "as the input": its depth and encoding where the
// format holds them, else 24 bits.
SampleDepth outputBitDepth (const OutputFormat& format, int requestedBits, SampleDepth input);

// The full libsndfile format code for a depth the format holds.
int libsndfileFormatFor (const OutputFormat& format, SampleDepth depth);

// libsndfile gives a float WAV a format chunk without the extension size
// that non-PCM formats must carry, and sox warns about it (in the extensible
// form, too); the renderer writes these files itself.
bool isFloatWav (const OutputFormat& format, SampleDepth depth);

// The bytes a WAV output of the input's stated length may take, and whether
// that passes the 4 GiB a WAV file's sizes can state, so that RF64, WAV with
// 64-bit sizes, is written instead. Decided before rendering, from a length
// only stated and an output that runs on past it by its tail: the allowance
// is generous, since an RF64 that turns out to fit is written as plain WAV.
double predictedWavBytes (SampleDepth depth, int channels, double sampleRate, int64_t statedFrames);
bool needsRf64 (const OutputFormat& format, SampleDepth depth, int channels, double sampleRate, int64_t statedFrames);
