#pragma once

#include "AlignedMix.h"
#include "ChangeSchedule.h"
#include "OutputFile.h"
#include "PitchTraces.h"
#include "SoundFileInput.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <string>
#include <vector>

// One voice of the render: a plug-in instance and what goes with it.
struct VoicePass
{
    juce::AudioProcessor& processor;
    AlignedMix* alignedMix = nullptr; // unless --host-timing: mixes the dry signal and drops the voice's delay
    PitchTraceRecorder* pitchTraces = nullptr; // with --plot
    ChangeSchedule* changes = nullptr; // with --change
};

struct RenderJob
{
    SoundFileInput& input;
    OutputFile& output;
    const juce::MidiMessageSequence& midiEvents; // timestamps in samples, played into every voice
    int blockSize = 512;
    juce::int64 tailFrames = 0; // silence fed after the input's last frame
    std::function<void (double)> onProgress;
    std::vector<VoicePass> voices; // mixed as VoiceMix levels them
};

struct RenderResult
{
    juce::int64 frames = 0; // processed
    float peak = 0.0f; // the largest magnitude written
    std::vector<float> inputPeaks; // per channel, the largest magnitude read
};

// Feeds the input block by block, the same blocks to every voice, until its
// data ends, then the tail; every block but the last is whole, as a host
// plays them.
RenderResult render (const RenderJob& job);
