#pragma once

#include "../parameters/ChoiceLists.h"
#include "../parameters/ParameterModel.h"
#include "../parameters/ParameterTable.h"
#include "ChannelHistory.h"
#include "GrainVoice.h"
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
    // [message] They allocate.
    void setup (double sampleRate, pcontroller* controller, const ChoiceLists& choiceLists);
    void prepareVoices (double sampleRate);
    // [audio, or any while stopped] Hands the parameters to the voices.
    void applyParameters();
    // [audio]
    void process (const double* const* inputs, int numSamples, double* const* outputs);
    // [audio, or any while stopped] The voices return to silence; settings,
    // held keys and the pitch wheel stay.
    void reset();
    // [audio] The keyboard modes' value from the held keys and the wheel,
    // semitones from C, for the active voices.
    void setKeyboardValue (double value);

    PitchVoice voices[2];
    // Beside each voice: with "Formants Kept", the voice built from grains
    // of the input instead, which keep its formants.
    GrainVoice grainVoices[2];
    int32_t activeVoiceCount = 1;

    // Held MIDI keys, newest on top, and the pitch wheel in semitones.
    uint16_t heldNotes[12] {};
    int heldNoteCount = 0;
    double pitchBend = 0.0;

    // Voice 0's latest detection, Hz, published after each block for the tuner.
    PublishedValue tunerFrequency;
    // Whether that detection heard silence: the tuner then names no note.
    std::atomic<bool> tunerHearsSilence { true };

    pcontroller* guiController = nullptr;
    std::atomic<double> tunerPosition { 0.0 };
    pkView* tunerView = nullptr;

private:
    void prepareSecondInput();
    void publishTuner();
    void runVoice (int index, const double* input, double* output, int count);
    void applyToVoice (int index, ReinitLevel level);
    bool formantsKept() const;
    void startSecondVoice (ReinitLevel level);
    bool secondVoiceRuns() const { return activeVoiceCount == 2 || stereoWeight > 0.0; }
    void mixMono (const double* const* inputs, int numSamples, double* const* outputs) const;
    void mixStereo (const double* const* inputs, int numSamples, double* const* outputs) const;
    void mixChannelFade (const double* const* inputs, int numSamples, double* const* outputs);

    // Input channel 1, kept in mono too, so that a second voice can start
    // from the history the first one holds.
    ChannelHistory secondInput;
    double sampleRate = 0.0;
    // What each voice was last handed.
    VoiceSettings voiceSettings[2];
    // How far the right wet part is the stereo one rather than voice 0's; it
    // glides between 0 and 1 over channelFadeSeconds.
    double stereoWeight = 0.0;
    double channelFadeStep = 1.0;
    // A second voice started from the first one's streams plays the first
    // one's queued output, then fades into what it builds from its own input.
    int wetJoinCountdown = 0;
    double wetJoinWeight = 1.0;
};
