#pragma once

#include "wav/FloatWav.h"

#include <string>
#include <vector>

// Short inputs for the renderer's tests: sung-like tones from the example
// phrase's synthesiser, a different melody on each channel.
WavAudio phraseAudio (int channels, double sampleRate, double seconds);

// Writes a file the tests need; fails the calling test if it cannot.
void writeInput (const std::string& path, const WavAudio& audio);

// Reads a file the renderer wrote; fails the calling test if it cannot.
WavAudio readOutput (const std::string& path);

// Sample-by-sample equality over the first `frames` frames of every channel.
void expectSameSamples (const WavAudio& actual, const WavAudio& expected, size_t frames, float tolerance = 0.0f);
