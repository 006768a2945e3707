#include "PitchTraces.h"

#include "engine/VoiceLengths.h"

#include <cmath>

namespace
{
// Below about -50 dBFS a block holds no note worth drawing.
constexpr double quietestRms = 0.003;

// The plug-in's detector looks for periods up to 19 ms, down to about
// 53 Hz: an octave down from a low E (41 Hz) lies below that, and it reports
// a harmonic instead. The measurer is told the rate is twice what it is, so
// that the periods it searches, counted in samples, reach twice as far, down
// to about 26 Hz; its readings are halved back.
constexpr double measurerRateFactor = 2.0;

double rmsOf (const std::vector<double>& samples)
{
    double sum = 0.0;
    for (const double s : samples)
        sum += s * s;
    return samples.empty() ? 0.0 : std::sqrt (sum / (double) samples.size());
}
} // namespace

PitchMeasurer::PitchMeasurer (double rate) : sampleRate (rate), engine (std::make_unique<PitchEngine>())
{
    const auto lengths = voiceLengthsAt (measurerRateFactor * sampleRate);
    span = lengths.integration + lengths.maxPeriod;
    engine->setup (measurerRateFactor * sampleRate, nullptr, lists);
}

// A signal that has sounded for less than the span, at an onset, would be
// measured against the silence before it.
double PitchMeasurer::measure (const std::vector<double>& samples)
{
    std::vector<double> unused (samples.size());
    const double* inputs[] = { samples.data(), samples.data() };
    double* outputs[] = { unused.data(), unused.data() };
    engine->process (inputs, (int) samples.size(), outputs);
    loudFrames = rmsOf (samples) > quietestRms ? loudFrames + (long long) samples.size() : 0;
    return loudFrames >= span ? engine->voices[0].detectedFrequency() / measurerRateFactor : 0.0;
}

PitchTraceRecorder::PitchTraceRecorder (double rate, const PitchEngine& pluginEngine, int delay)
    : sampleRate (rate), plugin (pluginEngine), droppedDelay (delay), inputMeasurer (rate), voiceMeasurer (rate)
{
}

void PitchTraceRecorder::keepInput (const float* samples, int frames)
{
    input.assign (samples, samples + frames);
}

void PitchTraceRecorder::readBlock (const float* output, int frames)
{
    const double blend = plugin.parameters[BlendIndex]->plain.load();
    voice.resize ((size_t) frames);
    for (int k = 0; k < frames; ++k)
        voice[(size_t) k] = blend > 0.0 ? ((double) output[k] - (1.0 - blend) * input[(size_t) k]) / blend : (double) output[k];

    position += frames;
    const double end = (double) position / sampleRate;
    const double inputHz = inputMeasurer.measure (input);
    const double outputHz = voiceMeasurer.measure (voice);
    traces.push_back ({ end - inputMeasurer.lagSeconds(), inputHz, outputHz,
                        end - voiceMeasurer.lagSeconds() - droppedDelay / sampleRate,
                        plugin.parameters[KeyIndex]->choiceIndex.load() });
}
