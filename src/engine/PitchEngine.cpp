#include "PitchEngine.h"

#include "RatioRange.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;

// How long the right output takes to move between the mono and the stereo
// mix, and a started second voice to take over from the first one's output.
constexpr double channelFadeSeconds = 0.005;

double glide (double weight, double target, double step)
{
    return target > weight ? std::min (target, weight + step) : std::max (target, weight - step);
}
} // namespace

void PitchEngine::setup (double sampleRate, pcontroller* controller, const ChoiceLists& lists)
{
    guiController = controller;

    appendParameterTable (lists);

    prepareVoices (sampleRate);
}

void PitchEngine::prepareVoices (double newSampleRate)
{
    sampleRate = newSampleRate;
    voices[0].prepare (sampleRate, lowestRatio());
    voices[1].prepare (sampleRate, lowestRatio());
    for (auto& grainVoice : grainVoices)
        grainVoice.prepare (sampleRate, voices[0].latency());
    prepareSecondInput();
    applyParameters();
    publishTuner();
}

// Enough history for every buffer a voice or a keeper fills.
void PitchEngine::prepareSecondInput()
{
    secondInput.prepare (std::max (voices[0].historyLength(), grainVoices[0].inputSpan()));
    const double fadeSamples = std::floor (sampleRate * channelFadeSeconds);
    channelFadeStep = fadeSamples >= 1.0 ? 1.0 / fadeSamples : 1.0;
    stereoWeight = activeVoiceCount == 2 ? 1.0 : 0.0;
    wetJoinCountdown = 0;
    wetJoinWeight = 1.0;
}

void PitchEngine::publishTuner()
{
    tunerFrequency.store (voices[0].detectedFrequency());
    tunerHearsSilence.store (voices[0].heardSilence(), std::memory_order_relaxed);
}

void PitchEngine::reset()
{
    voices[0].reset();
    voices[1].reset();
    publishTuner();
    grainVoices[0].clear();
    grainVoices[1].clear();
    secondInput.clear();
    stereoWeight = activeVoiceCount == 2 ? 1.0 : 0.0;
    wetJoinCountdown = 0;
    wetJoinWeight = 1.0;
}

void PitchEngine::applyParameters()
{
    const bool stereo = parameters[MonoStereoIndex]->choiceIndex.load (relaxed) == 1;
    const bool becomesStereo = stereo && activeVoiceCount != 2;
    if (becomesStereo)
    {
        reinitLevel.store (ReinitLevel::Full);
        // Voice 1 heard no MIDI while it was idle; voice 0 always holds the
        // keyboard's current value.
        voiceSettings[1].rule.keyboardValue = voiceSettings[0].rule.keyboardValue;
    }
    activeVoiceCount = stereo ? 2 : 1;

    for (auto& grainVoice : grainVoices)
        grainVoice.setKept (formantsKept());

    const ReinitLevel level = reinitLevel.load();
    applyToVoice (0, level);
    if (becomesStereo)
        startSecondVoice (level);
    else if (stereo)
        applyToVoice (1, level);

    reinitLevel.store (ReinitLevel::Full);
}

// While voice 0 has not sounded yet, voice 1 starts from nothing beside it.
// Otherwise it goes on where it stopped if it is still fading out, or takes
// over voice 0's streams with channel 1's history in place of channel 0's,
// so that it starts without a gap and answers the same input alike.
void PitchEngine::startSecondVoice (ReinitLevel level)
{
    if (! voices[0].sounding() || stereoWeight > 0.0)
    {
        applyToVoice (1, level);
        return;
    }
    voices[1].takeOver (voices[0], secondInput.latest());
    voiceSettings[1] = voiceSettings[0];
    // The grains read channel 1 from now on.
    grainVoices[1].takeOver (grainVoices[0], secondInput.latest());
    wetJoinCountdown = voices[1].queuedOutputSpan();
    wetJoinWeight = 0.0;
}

// Restarting a voice that sounds would silence it for its latency; it takes
// a change of interval at its next hop instead. One that has not sounded yet
// loses nothing by starting anew.
void PitchEngine::applyToVoice (int index, ReinitLevel level)
{
    VoiceSettings settings = voiceSettings[index];
    IntervalRule& rule = settings.rule;
    const IntervalRule before = rule;
    const int function = parameters[FunctionModeIndex]->choiceIndex.load (relaxed);
    const int pitch = parameters[PitchIndex]->choiceIndex.load (relaxed);

    if (function == 1 || function == 2)
    {
        rule.mode = function == 1 ? RatioMode::KeyboardModu : RatioMode::KeyboardForce;
        rule.harmonyRow = -1;
        rule.semitones = pitchchoice::semitonesFor (pitch);
    }
    else if (pitchchoice::isHarmony (pitch))
    {
        rule.mode = RatioMode::Harmony;
        rule.harmonyRow = pitch;
        rule.semitones = 0;
        rule.keyOffset = 12 - parameters[KeyIndex]->choiceIndex.load (relaxed);
    }
    else
    {
        rule.mode = RatioMode::Fixed;
        rule.harmonyRow = -1;
        rule.semitones = pitchchoice::semitonesFor (pitch);
    }
    rule.detune = parameters[DetuneIndex]->plain.load (relaxed);
    // Kept formants come with intervals in tune; shifted ones stay the
    // whole-sample hop's, to the bit.
    settings.fractionalHops = formantsKept();
    settings.transientMode = parameters[TransientModeIndex]->choiceIndex.load (relaxed) != 0;

    PitchVoice& voice = voices[index];
    Retuning how = Retuning::None;
    if (! voice.sounding())
        how = level == ReinitLevel::Full ? Retuning::FromSilence : Retuning::Restart;
    else if (! rule.sameSettings (before))
        how = Retuning::Seamless;
    voiceSettings[index] = settings;
    voice.retune (settings, how);
}

void PitchEngine::setKeyboardValue (double value)
{
    for (int i = 0; i < activeVoiceCount; ++i)
    {
        voiceSettings[i].rule.keyboardValue = value;
        voices[i].retune (voiceSettings[i], Retuning::None);
    }
}

bool PitchEngine::formantsKept() const
{
    return parameters[FormantsIndex]->choiceIndex.load (relaxed) == formantschoice::kept;
}

void PitchEngine::process (const double* const* inputs, int numSamples, double* const* outputs)
{
    // Taking the request before applying it keeps a change that arrives
    // during the application for the next block instead of losing it.
    if (reinitRequested.exchange (false))
        applyParameters();

    // The grain voices read the voices' source maps, which cover calls up to a
    // length; the voices give the same output however their calls are cut.
    const int piece = voices[0].mappedCallLength();
    for (int start = 0; start < numSamples || start == 0; start += piece)
    {
        const int count = std::min (piece, numSamples - start);
        runVoice (0, inputs[0] + start, outputs[0] + start, count);
        publishTuner();
        secondInput.append (inputs[1] + start, count);
        if (secondVoiceRuns())
            runVoice (1, inputs[1] + start, outputs[1] + start, count);
    }

    const double target = activeVoiceCount == 2 ? 1.0 : 0.0;
    if (stereoWeight != target || wetJoinWeight != 1.0)
        mixChannelFade (inputs, numSamples, outputs);
    else if (activeVoiceCount == 1)
        mixMono (inputs, numSamples, outputs);
    else
        mixStereo (inputs, numSamples, outputs);
}

void PitchEngine::runVoice (int index, const double* input, double* output, int count)
{
    voices[index].process (input, output, count);
    grainVoices[index].process (input, output, count, voices[index].sources(), voices[index].inputReceived() - count);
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

// The left output is the same in mono and stereo, and so is the dry part of
// the right one: channel 1 in stereo, channel 0 in mono. The right wet part
// glides between voice 0's output and the stereo wet, which itself glides
// from voice 0's output into a newly started voice 1's. Each glide is written
// as a + w (b - a), so equal inputs give equal outputs to the bit.
void PitchEngine::mixChannelFade (const double* const* inputs, int numSamples, double* const* outputs)
{
    const auto& blend = parameters[BlendIndex]->plain;
    const bool stereo = activeVoiceCount == 2;
    const double* dryRight = stereo ? inputs[1] : inputs[0];
    for (int k = 0; k < numSamples; ++k)
    {
        const double b = blend.load (relaxed);
        const double wet0 = outputs[0][k];
        double wet1 = outputs[1][k];
        if (wetJoinCountdown > 0)
        {
            --wetJoinCountdown;
            wet1 = wet0;
        }
        else if (wetJoinWeight < 1.0)
        {
            wetJoinWeight = glide (wetJoinWeight, 1.0, channelFadeStep);
            wet1 = wet0 + wetJoinWeight * (wet1 - wet0);
        }
        stereoWeight = glide (stereoWeight, stereo ? 1.0 : 0.0, channelFadeStep);
        const double wetRight = wet0 + stereoWeight * (wet1 - wet0);

        outputs[0][k] = (1.0 - b) * inputs[0][k] + b * wet0;
        outputs[1][k] = (1.0 - b) * dryRight[k] + b * wetRight;
    }
}
