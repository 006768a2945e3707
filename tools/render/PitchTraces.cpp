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

PitchTraceRecorder::PitchTraceRecorder (double rate, const PitchEngine& pluginEngine)
    : sampleRate (rate), plugin (pluginEngine), measurer (std::make_unique<PitchEngine>())
{
    const auto lengths = voiceLengthsAt (measurerRateFactor * sampleRate);
    measuredSpan = lengths.integration + lengths.maxPeriod;
    measurer->setup (measurerRateFactor * sampleRate, nullptr, lists);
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

    std::vector<double> unused ((size_t) frames);
    const double* inputs[] = { voice.data(), voice.data() };
    double* outputs[] = { unused.data(), unused.data() };
    measurer->process (inputs, frames, outputs);

    position += frames;
    loudFrames = rmsOf (voice) > quietestRms ? loudFrames + frames : 0;
    const double inputHz = rmsOf (input) > quietestRms ? plugin.voices[0].detectedFrequency() : 0.0;
    const double outputHz = loudFrames >= measuredSpan ? measurer->voices[0].detectedFrequency() / measurerRateFactor : 0.0;
    traces.push_back ({ (double) position / sampleRate, inputHz, outputHz });
}
