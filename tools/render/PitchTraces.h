#pragma once

#include "engine/PitchEngine.h"

#include <memory>
#include <vector>

// One reading per block: the pitch of the input and of the shifted voice,
// each measured by an engine's detector of its own, and each placed where it
// sounds in the output file. 0 Hz where the signal is too quiet to have a
// pitch.
struct PitchReading
{
    double seconds = 0.0; // where the input reading's audio lies
    double inputHz = 0.0;
    double outputHz = 0.0;
    double outputSeconds = 0.0; // where the voice reading's audio lies
    int keyChoice = 0; // the plug-in's "Key" for the block
};

// A detector fed one signal block by block; its reading describes the span
// of the past it reads, which ends with the block.
class PitchMeasurer
{
public:
    explicit PitchMeasurer (double sampleRate);

    // The pitch of the span ending with `samples`, 0 Hz while the signal has
    // been loud for less than the span.
    double measure (const std::vector<double>& samples);

    // How far the middle of the span lies before its end, in seconds.
    double lagSeconds() const { return 0.5 * span / sampleRate; }

private:
    double sampleRate;
    std::unique_ptr<PitchEngine> engine;
    ChoiceLists lists;
    int span = 0;
    long long loudFrames = 0;
};

class PitchTraceRecorder
{
public:
    // `droppedDelay`: the frames the output file drops from the voice's start
    // to align it, 0 in the host's timing.
    PitchTraceRecorder (double sampleRate, const PitchEngine& plugin, int droppedDelay);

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
    int droppedDelay;
    PitchMeasurer inputMeasurer, voiceMeasurer;
    std::vector<double> input, voice;
    long long position = 0;
    std::vector<PitchReading> traces;
};
