#pragma once

#include "TestSignals.h"
#include "engine/PitchVoice.h"
#include "engine/RatioRange.h"

#include <algorithm>
#include <vector>

namespace voicetest
{
using namespace testsignals;

// Feeds the input in blocks of blockSize samples, as a host would.
inline std::vector<double> runInBlocks (PitchVoice& voice, const std::vector<double>& input, int blockSize)
{
    std::vector<double> output (input.size());
    for (size_t start = 0; start < input.size(); start += static_cast<size_t> (blockSize))
    {
        const int count = static_cast<int> (std::min (input.size() - start, static_cast<size_t> (blockSize)));
        voice.process (input.data() + start, output.data() + start, count);
    }
    return output;
}

// Frequency from the positive-going zero crossings in samples[from, to),
// located to a fraction of a sample by linear interpolation.
inline double zeroCrossingFrequency (const std::vector<double>& samples, size_t from, size_t to, double sampleRate)
{
    double first = -1.0;
    double last = -1.0;
    int intervals = -1;
    for (size_t n = from + 1; n < to; ++n)
    {
        if (samples[n - 1] < 0.0 && samples[n] >= 0.0)
        {
            const double crossing = static_cast<double> (n - 1) + samples[n - 1] / (samples[n - 1] - samples[n]);
            if (first < 0.0)
                first = crossing;
            last = crossing;
            ++intervals;
        }
    }
    return intervals > 0 ? intervals * sampleRate / (last - first) : 0.0;
}

// Prepares the voice at the rate with the settings, as the engine does.
inline void prepareWith (PitchVoice& voice, double sampleRate, const VoiceSettings& settings)
{
    voice.prepare (sampleRate, lowestRatio());
    voice.retune (settings, Retuning::FromSilence);
}

inline VoiceSettings fixedSettings (int semitones, bool transientMode = true)
{
    VoiceSettings settings;
    settings.rule.mode = RatioMode::Fixed;
    settings.rule.semitones = semitones;
    settings.transientMode = transientMode;
    return settings;
}

// A harmony row in a key, as the engine sets it for "Normal Mode"; row 1 is
// "3rd Harmony +3/+4", key index 0 "C  / Am".
inline VoiceSettings harmonySettings (int row = 1, int keyIndex = 0, double detune = 0.0)
{
    VoiceSettings settings;
    settings.rule.mode = RatioMode::Harmony;
    settings.rule.harmonyRow = row;
    settings.rule.keyOffset = 12 - keyIndex;
    settings.rule.semitones = 0;
    settings.rule.detune = detune;
    return settings;
}

inline void prepareFixed (PitchVoice& voice, double sampleRate, int semitones, bool transientMode)
{
    prepareWith (voice, sampleRate, fixedSettings (semitones, transientMode));
}

inline void prepareHarmony (PitchVoice& voice, double sampleRate, int row = 1, int keyIndex = 0, double detune = 0.0)
{
    prepareWith (voice, sampleRate, harmonySettings (row, keyIndex, detune));
}
} // namespace voicetest
