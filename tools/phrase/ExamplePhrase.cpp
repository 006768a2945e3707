/*
 * Synthesises the example phrase sample by sample. melodyAt gives the fractional MIDI note at each
 * time, and a sine vibrato in semitones is added to it. noteFrequency turns the result into Hz,
 * and harmonics at 1/h amplitude are summed below 0.45 of the sample rate. A linear fade at both
 * ends scales each sample. The phase is carried from sample to sample, so the waveform stays
 * continuous as the frequency glides.
 */
#include "ExamplePhrase.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double twoPi = 6.283185307179586;
constexpr int harmonics = 10;
constexpr double level = 0.3;
constexpr double vibratoRate = 5.5;
constexpr double vibratoSemitones = 0.25;
constexpr double glideSeconds = 0.04;
constexpr double fadeSeconds = 0.03;

// The note sung at time t, in (fractional) MIDI numbers, gliding from the
// previous note over the first glideSeconds of each note.
double melodyAt (const std::vector<PhraseNote>& notes, double t)
{
    double start = 0.0;
    for (size_t i = 0; i < notes.size(); ++i)
    {
        const double end = start + notes[i].seconds;
        // The last note also covers any t past the end of the phrase.
        if (t < end || i + 1 == notes.size())
        {
            // The first note glides from itself, so it starts steady.
            const double from = i == 0 ? notes[i].midiNote : notes[i - 1].midiNote;
            // progress reaches 1 after 0.04 s. At 0.02 s into the D after the C, the result is 60
            // + 2·0.5 = 61.
            const double progress = std::min (1.0, (t - start) / glideSeconds);
            return from + (notes[i].midiNote - from) * progress;
        }
        start = end;
    }
    // Only an empty note list reaches here, giving middle C.
    return 60.0;
}

double envelopeAt (double t, double duration)
{
    // Rises over the first 0.03 s and falls over the last 0.03 s. At t = 0.015 s the envelope is
    // 0.5.
    return std::min ({ 1.0, t / fadeSeconds, (duration - t) / fadeSeconds });
}
} // namespace

std::vector<PhraseNote> examplePhraseNotes()
{
    return { { 60, 0.4 }, { 62, 0.4 }, { 64, 0.4 }, { 65, 0.4 }, { 67, 0.4 }, { 69, 0.4 }, { 71, 0.4 }, { 72, 0.6 } };
}

double noteFrequency (double midiNote)
{
    // MIDI 69 gives 440 Hz, and 60 gives about 261.63 Hz.
    return 440.0 * std::pow (2.0, (midiNote - 69.0) / 12.0);
}

std::vector<float> synthesisePhrase (const std::vector<PhraseNote>& notes, double sampleRate)
{
    double duration = 0.0;
    for (const auto& note : notes)
        duration += note.seconds;

    // Seven 0.4 s notes and one 0.6 s note last 3.4 s, which is 149940 samples at 44.1 kHz. The
    // fraction is truncated.
    std::vector<float> samples ((size_t) (duration * sampleRate));
    double phase = 0.0;
    for (size_t k = 0; k < samples.size(); ++k)
    {
        const double t = (double) k / sampleRate;
        const double vibrato = vibratoSemitones * std::sin (twoPi * vibratoRate * t);
        const double frequency = noteFrequency (melodyAt (notes, t) + vibrato);
        double value = 0.0;
        // Stops at the tenth harmonic or below 0.45·sampleRate, whichever comes first. At 44.1 kHz
        // that limit is 19845 Hz.
        for (int h = 1; h <= harmonics && h * frequency < 0.45 * sampleRate; ++h)
            value += std::sin (h * phase) / h;
        samples[k] = (float) (level * envelopeAt (t, duration) * value);
        // fmod keeps the phase within 0 to 2π, so it does not grow without bound.
        phase = std::fmod (phase + twoPi * frequency / sampleRate, twoPi);
    }
    return samples;
}
