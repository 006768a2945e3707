#include "PitchEngine.h"

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
} // namespace

void PitchEngine::setup (double sampleRate, pcontroller* controller, const ChoiceLists& lists)
{
    guiController = controller;

    appendParameterTable (lists);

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
    {
        reinitLevel.store (ReinitLevel::Full);
        // Voice 1 heard no MIDI while it was idle; voice 0 always holds the
        // keyboard's current value.
        voices[1].keyboardValue = voices[0].keyboardValue;
    }
    activeVoiceCount = stereo ? 2 : 1;

    const ReinitLevel level = reinitLevel.load();
    for (int i = 0; i < activeVoiceCount; ++i)
        applyToVoice (voices[i], level);

    reinitLevel.store (ReinitLevel::Full);
}

void PitchEngine::applyToVoice (PitchVoice& voice, ReinitLevel level)
{
    const int function = parameters[FunctionModeIndex]->choiceIndex.load (relaxed);
    const int pitch = parameters[PitchIndex]->choiceIndex.load (relaxed);

    if (function == 1 || function == 2)
    {
        voice.ratioMode = function == 1 ? RatioMode::KeyboardModu : RatioMode::KeyboardForce;
        voice.harmonyRow = -1;
        voice.semitones = pitchchoice::semitonesFor (pitch);
    }
    else if (pitchchoice::isHarmony (pitch))
    {
        voice.ratioMode = RatioMode::Harmony;
        voice.harmonyRow = pitch;
        voice.semitones = 0;
        voice.keyOffset = 12 - parameters[KeyIndex]->choiceIndex.load (relaxed);
    }
    else
    {
        voice.ratioMode = RatioMode::Fixed;
        voice.harmonyRow = -1;
        voice.semitones = pitchchoice::semitonesFor (pitch);
    }

    voice.detune = parameters[DetuneIndex]->plain.load (relaxed);

    if (level == ReinitLevel::Full)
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
