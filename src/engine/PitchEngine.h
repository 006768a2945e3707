#pragma once

#include "../parameters/ChoiceLists.h"
#include "../parameters/ParameterModel.h"
#include "../parameters/ParameterTable.h"
#include "PitchVoice.h"

#include <atomic>
#include <cstdint>

class pcontroller;
class pkView;

// The signal-processing core: applies parameter changes to the two voices,
// routes one voice or two, and mixes the shifted signal with the dry input.
class PitchEngine : public ParameterModel
{
public:
    void setup (double sampleRate, pcontroller* controller, const ChoiceLists& choiceLists);
    void prepareVoices (double sampleRate);
    void applyParameters();
    void process (const double* const* inputs, int numSamples, double* const* outputs);

    PitchVoice voices[2];
    int32_t activeVoiceCount = 1;

    // Held MIDI keys, newest on top, and the pitch wheel in semitones.
    uint16_t heldNotes[12] {};
    int heldNoteCount = 0;
    double pitchBend = 0.0;

    pcontroller* guiController = nullptr;
    std::atomic<double> tunerPosition { 0.0 };
    pkView* tunerView = nullptr;

private:
    void applyToVoice (PitchVoice& voice, ReinitLevel level);
    void mixMono (const double* const* inputs, int numSamples, double* const* outputs) const;
    void mixStereo (const double* const* inputs, int numSamples, double* const* outputs) const;
};
