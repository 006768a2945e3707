#pragma once

#include "AlignedMix.h"
#include "ChangeSchedule.h"
#include "OutputFile.h"
#include "PitchTraces.h"
#include "SoundFileInput.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <string>

struct RenderJob
{
    SoundFileInput& input;
    OutputFile& output;
    const juce::MidiMessageSequence& midiEvents; // timestamps in samples
    int blockSize = 512;
    juce::int64 tailFrames = 0; // silence fed after the input's last frame
    std::function<void (double)> onProgress;
    AlignedMix* alignedMix = nullptr; // with --align: mixes the dry signal and drops the voice's delay
    PitchTraceRecorder* pitchTraces = nullptr; // with --plot
    ChangeSchedule* changes = nullptr; // with --change
};

// Feeds the input block by block until its data ends, then the tail; every
// block but the last is whole, as a host plays them. Returns the frames
// processed.
juce::int64 render (juce::AudioProcessor& processor, const RenderJob& job);
