#include "PitchEngine.h"

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

int semitonesForChoice (int pitch)
{
    if (pitch < 6)
        return 0;
    return pitch <= 18 ? pitch - 6 : 18 - pitch;
}
} // namespace

void PitchEngine::setup (double sampleRate, pcontroller* controller, const ChoiceLists& lists)
{
    guiController = controller;

    clearParameters();
    appendParameter (0.0, 1.0, 0.5, Continuous, "Blend", 0);
    appendParameter (-1.0, 1.0, 0.0, Continuous, "Detune", 0);
    appendParameter (0.0, lists.size (0) - 1, 1.0, Choice, "Pitch", 0);
    appendParameter (0.0, lists.size (1) - 1, 0.0, Choice, "Key", 1);
    appendParameter (0.0, lists.size (2) - 1, 1.0, Choice, "Transient Mode", 2);
    appendParameter (0.0, lists.size (3) - 1, 0.0, Choice, "MonoStereo", 3);
    appendParameter (0.0, lists.size (4) - 1, 0.0, Choice, "Detect Mode", 4);
    appendParameter (0.0, lists.size (5) - 1, 0.0, Choice, "Function Mode", 5);

    voices[0].prepare (sampleRate);
    voices[1].prepare (sampleRate);
    applyParameters();
}

void PitchEngine::prepareVoices (double sampleRate)
{
    voices[0].prepare (sampleRate);
    voices[1].prepare (sampleRate);
    applyParameters();
}

void PitchEngine::applyParameters()
{
    const bool stereo = parameters[MonoStereoIndex]->choiceIndex.load (relaxed) == 1;
    if (stereo && activeVoiceCount != 2)
        reinitLevel.store (Full);
    activeVoiceCount = stereo ? 2 : 1;

    const int level = reinitLevel.load();
    for (int i = 0; i < activeVoiceCount; ++i)
        applyToVoice (voices[i], level);

    reinitLevel.store (Full);
}

void PitchEngine::applyToVoice (PitchVoice& voice, int level)
{
    const int function = parameters[FunctionModeIndex]->choiceIndex.load (relaxed);
    const int pitch = parameters[PitchIndex]->choiceIndex.load (relaxed);

    if (function == 1 || function == 2)
    {
        voice.ratioMode = function == 1 ? KeyboardModu : KeyboardForce;
        voice.harmonyRow = -1;
        voice.semitones = semitonesForChoice (pitch);
    }
    else if (pitch < 6)
    {
        voice.ratioMode = Harmony;
        voice.harmonyRow = pitch;
        voice.semitones = 0;
        voice.keyOffset = 12 - parameters[KeyIndex]->choiceIndex.load (relaxed);
    }
    else
    {
        voice.ratioMode = Fixed;
        voice.harmonyRow = -1;
        voice.semitones = semitonesForChoice (pitch);
    }

    voice.detune = parameters[DetuneIndex]->plain.load (relaxed);

    if (level == Full)
        voice.prepare (voices[0].sampleRate);
    else
        voice.retune();

    const bool transient = parameters[TransientModeIndex]->choiceIndex.load (relaxed) != 0;
    if (voice.transientMode != transient)
    {
        voice.transientScanned = 0;
        voice.transientMode = transient;
    }
}

void PitchEngine::process (const double* const* inputs, int numSamples, double* const* outputs)
{
    // Taking the request before applying it keeps a change that arrives
    // during the application for the next block instead of losing it.
    if (reinitRequested.exchange (false))
        applyParameters();

    voices[0].process (inputs[0], outputs[0], numSamples);

    if (activeVoiceCount == 1)
    {
        mixMono (inputs, numSamples, outputs);
        return;
    }

    voices[1].process (inputs[1], outputs[1], numSamples);
    mixStereo (inputs, numSamples, outputs);
}

// "Blend" is read anew for every sample, so a change acts mid-block.
void PitchEngine::mixMono (const double* const* inputs, int numSamples, double* const* outputs) const
{
    const auto& blend = parameters[BlendIndex]->plain;
    for (int k = 0; k < numSamples; ++k)
    {
        const double b = blend.load (relaxed);
        const double y = (1.0 - b) * inputs[0][k] + b * outputs[0][k];
        outputs[0][k] = y;
        outputs[1][k] = y;
    }
}

void PitchEngine::mixStereo (const double* const* inputs, int numSamples, double* const* outputs) const
{
    const auto& blend = parameters[BlendIndex]->plain;
    for (int k = 0; k < numSamples; ++k)
    {
        const double b = blend.load (relaxed);
        outputs[0][k] = (1.0 - b) * inputs[0][k] + b * outputs[0][k];
        outputs[1][k] = (1.0 - b) * inputs[1][k] + b * outputs[1][k];
    }
}
