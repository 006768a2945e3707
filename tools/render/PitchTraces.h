#pragma once

#include "engine/PitchEngine.h"

#include <memory>
#include <vector>

// One reading per block: the input's pitch as the plug-in's own detector
// (voice 1) found it, and the pitch of the shifted voice measured on the
// output by a second engine's detector. 0 Hz where the signal is too quiet
// to have a pitch.
struct PitchReading
{
    double seconds = 0.0; // the end of the block
    double inputHz = 0.0;
    double outputHz = 0.0;
};

class PitchTraceRecorder
{
public:
    PitchTraceRecorder (double sampleRate, const PitchEngine& plugin);

    // Channel 1 of the block about to be processed.
    void keepInput (const float* input, int frames);

    // Channel 1 of the processed block. Where the plug-in's "Blend", as it
    // stands for this block, mixed the dry input in, the voice's share is
    // taken back out, so the measurement follows the shifted voice, not the
    // mix.
    void readBlock (const float* output, int frames);

    const std::vector<PitchReading>& readings() const { return traces; }

private:
    double sampleRate;
    const PitchEngine& plugin;
    std::unique_ptr<PitchEngine> measurer;
    ChoiceLists lists;
    std::vector<double> input, voice;
    long long position = 0;
    // The measurer reads a span of the past; a voice that has sounded for
    // less than that, at an onset, is measured against the silence before it.
    int measuredSpan = 0;
    long long loudFrames = 0;
    std::vector<PitchReading> traces;
};
