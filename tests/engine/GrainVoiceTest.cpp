#include "EngineRun.h"
#include "FormantMovement.h"
#include "ToneMeasure.h"
#include "SyntheticVowel.h"
#include "VoiceTestSignals.h"
#include "engine/GrainVoice.h"
#include "engine/VoiceLatency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace voicetest;

namespace
{
double semitoneRatio (int semitones)
{
    return std::pow (2.0, semitones / 12.0);
}

// How a fixed interval runs: as "Formants Shifted", with whole-sample hops;
// with the fractional hops that put intervals in tune, formants shifted; and
// as "Formants Kept", in tune.
enum class Path
{
    Shifted,
    InTune,
    Kept
};

std::vector<double> shiftedBy (const std::vector<double>& input, double sampleRate, int semitones, Path path)
{
    PitchVoice voice;
    VoiceSettings settings = fixedSettings (semitones, true);
    settings.fractionalHops = path != Path::Shifted;
    prepareWith (voice, sampleRate, settings);
    GrainVoice grains;
    grains.setKept (path == Path::Kept);
    grains.prepare (sampleRate, voice.latency());
    std::vector<double> output (input.size());
    constexpr size_t blockSize = 256;
    for (size_t start = 0; start < input.size(); start += blockSize)
    {
        const int count = static_cast<int> (std::min (input.size() - start, blockSize));
        voice.process (input.data() + start, output.data() + start, count);
        grains.process (input.data() + start, output.data() + start, count, voice.sources(), voice.inputReceived() - count);
    }
    return output;
}

// The engine's left output, wet only, in 256-sample blocks at a pitch
// choice, the formants kept from the start and, where `switchSeconds` is not
// 0, shifted and kept in turn that often.
std::vector<double> keptSwitching (const std::vector<double>& input, double rate, int pitchChoice, double switchSeconds)
{
    std::vector<enginetest::Event> events { enginetest::setParameter (0.0, BlendIndex, 1.0f),
                                            enginetest::setParameter (0.0, PitchIndex, static_cast<float> (pitchChoice)),
                                            enginetest::setParameter (0.0, FormantsIndex, 1.0f) };
    for (int i = 1; switchSeconds > 0.0 && i * switchSeconds * rate < static_cast<double> (input.size()); ++i)
        events.push_back (enginetest::setParameter (i * switchSeconds, FormantsIndex, static_cast<float> ((i + 1) % 2)));
    ChoiceLists lists;
    PitchEngine engine;
    engine.setup (rate, nullptr, lists);
    return enginetest::EngineRun (engine, input, 256, rate, events).left;
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

// The share of the way the formants moved with the pitch, on a sung /a/ at
// three pitches and three intervals: kept, near 0 %; shifted, 100 %.
TEST (GrainVoice, FormantsStayWhereTheVowelHadThem)
{
    const double rate = 44100.0;
    const auto count = static_cast<int> (rate * 1.5);
    const auto from = static_cast<size_t> (0.4 * rate), length = static_cast<size_t> (rate);
    std::vector<double> keptMovements;
    for (const double f0 : { 110.0, 196.0, 294.0 })
        for (const int semitones : { 7, -7, 4 })
        {
            SCOPED_TRACE (testing::Message() << f0 << " Hz, " << semitones << " semitones");
            const auto input = syntheticvowel::vowel (f0, rate, count);
            const double ratio = semitoneRatio (semitones);
            const double kept = formantmovement::movementPercent (input, shiftedBy (input, rate, semitones, Path::Kept), f0, ratio, rate, from, length);
            const double shifted = formantmovement::movementPercent (input, shiftedBy (input, rate, semitones, Path::Shifted), f0, ratio, rate, from, length);
            EXPECT_NEAR (kept, 0.0, 25.0);
            EXPECT_NEAR (shifted, 100.0, 10.0);
            keptMovements.push_back (std::fabs (kept));
        }
    EXPECT_LT (median (keptMovements), 15.0);
}

// A low voice an octave down: grains rising over a third of the latency
// but falling over a period and a quarter keep the ringing after each of the
// output's pulses, so that no 5 ms stretch of it falls more than 25 dB
// under the quietest of the input's (between pulses 28 ms apart the Hann
// windows' tails still leave it 22 dB under at 70 Hz). Grains cut short on
// both sides at the same limit left it silent there at 70 Hz, 28 dB under
// at 85 Hz.
TEST (GrainVoice, ALowVoiceOctaveDownKeepsRinging)
{
    const double rate = 44100.0;
    const auto count = static_cast<int> (rate * 1.5);
    const auto from = static_cast<size_t> (0.5 * rate), length = static_cast<size_t> (0.8 * rate);
    const auto window = static_cast<size_t> (0.005 * rate);
    const auto latency = static_cast<size_t> (voiceLatency (rate));
    const auto quietest = [&] (const std::vector<double>& x, size_t start)
    {
        double least = 1e9;
        for (size_t at = start; at + window < start + length; at += window / 4)
        {
            double sum = 0.0;
            for (size_t n = at; n < at + window; ++n)
                sum += x[n] * x[n];
            least = std::min (least, sum / static_cast<double> (window));
        }
        return 10.0 * std::log10 (least);
    };
    for (const double f0 : { 70.0, 85.0, 100.0 })
    {
        SCOPED_TRACE (testing::Message() << f0 << " Hz");
        const auto input = syntheticvowel::vowel (f0, rate, count);
        const auto output = shiftedBy (input, rate, -12, Path::Kept);
        EXPECT_GT (quietest (output, from + latency), quietest (input, from) - 25.0);
    }
}

// With the formants kept each hop reads at the ratio itself and splices
// between samples, so the interval is in tune; a lone sine has no envelope
// to keep and is taken from that voice, which keeps it pure (grains laid at
// the new period gave 29 to 33 dB at +4 and +7, 5 dB at -5). Splices on
// whole samples gave 43 to 57 dB.
TEST (GrainVoice, IntervalsAreInTune)
{
    for (const double rate : { 44100.0, 48000.0 })
        for (const int semitones : { 4, 7, -5 })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, " << semitones << " semitones");
            const auto input = sine (440.0, rate, static_cast<int> (rate * 2.0));
            const auto output = shiftedBy (input, rate, semitones, Path::Kept);
            const auto from = static_cast<size_t> (0.5 * rate), length = static_cast<size_t> (rate);
            const double wanted = 440.0 * semitoneRatio (semitones);
            const double f = tonemeasure::sineFrequency (output, from, length, rate, wanted, 5.0);
            EXPECT_NEAR (tonemeasure::cents (f, wanted), 0.0, 1.0);
            EXPECT_GT (tonemeasure::sinePurity (output, from, length, rate, f), 60.0);
            const auto inTune = shiftedBy (input, rate, semitones, Path::InTune);
            EXPECT_GT (tonemeasure::sinePurity (inTune, from, length, rate, f), 65.0);
        }
}

// Sung notes through the engine at "+7", wet only: over every 10 ms of a
// note's steady part the output is nearly as loud as the input it came from,
// also while "Formants" changes every 150 ms.
TEST (GrainVoice, NoDropoutsOnAMelody)
{
    const double rate = 44100.0;
    std::vector<size_t> noteStarts;
    const auto input = sungNotes (rate, noteStarts);
    const auto latency = static_cast<size_t> (voiceLatency (rate));
    const auto window = static_cast<size_t> (0.01 * rate);
    // The splices let the output run up to maxLag ahead of the latency.
    const auto margin = static_cast<size_t> (0.06 * rate);
    const auto noteLength = static_cast<size_t> (rate * 0.45);

    struct Case
    {
        const char* name;
        double switchSeconds;
    };
    for (const Case c : { Case { "kept throughout", 0.0 }, Case { "switching every 150 ms", 0.15 } })
    {
        SCOPED_TRACE (c.name);
        const auto left = keptSwitching (input, rate, 13, c.switchSeconds);

        double quietest = 1e9;
        for (const size_t start : noteStarts)
            for (size_t at = start + margin; at + window + margin < start + noteLength; at += window)
            {
                double in = 0.0, out = 0.0;
                for (size_t n = at; n < at + window; ++n)
                {
                    in += input[n] * input[n];
                    out += left[n + latency] * left[n + latency];
                }
                quietest = std::min (quietest, std::sqrt (out / in));
            }
        EXPECT_GT (quietest, 0.5);
    }
}

namespace
{
// The engine's left output, wet only, at a pitch choice with "Formants"
// shifted (0) or kept (1).
std::vector<double> wetLeft (const std::vector<double>& input, double rate, int blockSize, int pitchChoice, int formants)
{
    ChoiceLists lists;
    PitchEngine engine;
    engine.setup (rate, nullptr, lists);
    const enginetest::EngineRun run (engine, input, blockSize, rate,
                                     { enginetest::setParameter (0.0, BlendIndex, 1.0f),
                                       enginetest::setParameter (0.0, PitchIndex, static_cast<float> (pitchChoice)),
                                       enginetest::setParameter (0.0, FormantsIndex, static_cast<float> (formants)) });
    return run.left;
}

struct LoudnessCase
{
    const char* input;
    int pitchChoice;
};

// The kept voice sounds about as loud as the shifted one, across intervals
// up and down: grains laid further apart than they were cut lose power and
// are brought back up. Its waveform is another, so its peaks may stand
// higher, but not by a blast: a detector's stray period (a few samples, in
// a leap down an octave) once laid grains of a smooth waveform on top of
// one another, 2.4 times the shifted voice's peak.
TEST (GrainVoice, SoundsAsLoudAsTheShiftedVoice)
{
    const double rate = 44100.0;
    std::vector<size_t> noteStarts;
    const auto sung = testsignals::sungNotes (rate, noteStarts);
    const auto phrase = testsignals::scalePhrase (rate, static_cast<int> (4 * rate));
    for (const LoudnessCase c : { LoudnessCase { "phrase", 13 }, LoudnessCase { "phrase", 25 }, LoudnessCase { "phrase", 1 }, LoudnessCase { "phrase", 30 },
                                  LoudnessCase { "sung", 13 }, LoudnessCase { "sung", 25 } })
    {
        SCOPED_TRACE (std::string (c.input) + ", pitch choice " + std::to_string (c.pitchChoice));
        const auto& input = std::string (c.input) == "sung" ? sung : phrase;
        double level[2] {}, peak[2] {};
        for (const int kept : { 0, 1 })
        {
            const auto left = wetLeft (input, rate, 256, c.pitchChoice, kept);
            double sum = 0.0;
            for (size_t n = input.size() / 4; n < input.size(); ++n)
                sum += left[n] * left[n];
            for (const double sample : left)
                peak[kept] = std::max (peak[kept], std::fabs (sample));
            level[kept] = std::sqrt (sum / static_cast<double> (input.size() - input.size() / 4));
        }
        EXPECT_NEAR (20.0 * std::log10 (level[1] / level[0]), 0.0, 1.5);
        EXPECT_LT (peak[1], 2.0 * peak[0]);
    }
}

// Sung notes after rests, wet only: from 20 ms after each note reaches the
// output (its latency after the input) the kept voice is within 3 dB of the
// shifted one over the next 100 ms, a fifth up, a fifth down and an octave
// down. An envelope swap once left the voice 15 to 79 dB under for up to
// 300 ms after a pause.
TEST (GrainVoice, OnsetsAfterARestKeepTheLevel)
{
    const double rate = 44100.0;
    std::vector<size_t> noteStarts;
    const auto input = testsignals::sungNotes (rate, noteStarts);
    const auto latency = static_cast<size_t> (voiceLatency (rate));
    const auto from = static_cast<size_t> (0.02 * rate), length = static_cast<size_t> (0.1 * rate);
    for (const int pitchChoice : { 13, 25, 30 })
    {
        SCOPED_TRACE (testing::Message() << "pitch choice " << pitchChoice);
        const auto shifted = wetLeft (input, rate, 256, pitchChoice, 0);
        const auto kept = wetLeft (input, rate, 256, pitchChoice, 1);
        for (size_t note = 0; note < noteStarts.size(); ++note)
        {
            double a = 0.0, b = 0.0;
            for (size_t n = noteStarts[note] + latency + from; n < noteStarts[note] + latency + from + length; ++n)
            {
                a += shifted[n] * shifted[n];
                b += kept[n] * kept[n];
            }
            EXPECT_NEAR (10.0 * std::log10 (b / a), 0.0, 3.0) << "note " << note;
        }
    }
}

// From the start of a phrase the kept voice neither drops out nor swells
// against the shifted voice, over every 20 ms (a few of the lowest output's
// periods, whose pulses stand apart) where the shifted voice sounds,
// from the latency on: the grains start where the input arrives, a latency
// late, while the shifted voice may run up to 10 ms ahead of it there. An
// envelope gliding from the voice's to the input's once dropped it to a
// third here.
TEST (GrainVoice, TakesHoldWithoutADip)
{
    const double rate = 44100.0;
    const auto input = testsignals::scalePhrase (rate, static_cast<int> (0.3 * rate));
    const auto window = static_cast<size_t> (0.02 * rate);
    for (const int pitchChoice : { 30, 25, 13 })
    {
        SCOPED_TRACE (testing::Message() << "pitch choice " << pitchChoice);
        std::vector<double> outputs[2];
        for (const int kept : { 0, 1 })
        {
            outputs[kept] = wetLeft (input, rate, 64, pitchChoice, kept);
        }
        for (size_t at = static_cast<size_t> (voiceLatency (rate)); at + window <= input.size(); at += window)
        {
            double shifted = 0.0, kept = 0.0;
            for (size_t n = at; n < at + window; ++n)
            {
                shifted += outputs[0][n] * outputs[0][n];
                kept += outputs[1][n] * outputs[1][n];
            }
            if (shifted < 0.01 * 0.01 * static_cast<double> (window))
                continue;
            const double ratio = std::sqrt (kept / shifted);
            EXPECT_GT (ratio, 0.6) << "at " << at;
            EXPECT_LT (ratio, 1.6) << "at " << at;
        }
    }
}

// Where the input is noise the kept voice is the input itself, a latency
// late, rather than a spliced copy that buzzes: measured as the normalised
// correlation of the output with the input it came from, over every 10 ms.
// Where it sings, never, not even while the detector catches up with each
// new note of a legato phrase (the input leaked through for 10 to 30 ms at
// each note change): over the first 100 ms of every note in the output, the
// input's fundamental stays at least 30 dB under the shifted one (a stray
// period of five input periods once let it within 15 dB after the leap down
// an octave).
TEST (GrainVoice, PassesNoiseButNeverTheSungInput)
{
    const double rate = 44100.0;
    const auto count = static_cast<int> (3.0 * rate);
    const auto latency = static_cast<size_t> (voiceLatency (rate));
    const auto window = static_cast<size_t> (0.01 * rate);
    const auto noiseInput = testsignals::whiteNoise (count);
    const auto noiseOutput = wetLeft (noiseInput, rate, 64, 13, 1);
    std::vector<double> correlations;
    for (size_t at = static_cast<size_t> (0.3 * rate); at + window + latency <= noiseInput.size(); at += window)
    {
        double cross = 0.0, in = 0.0, out = 0.0;
        for (size_t n = at; n < at + window; ++n)
        {
            cross += noiseInput[n] * noiseOutput[n + latency];
            in += noiseInput[n] * noiseInput[n];
            out += noiseOutput[n + latency] * noiseOutput[n + latency];
        }
        correlations.push_back (cross / std::sqrt (in * out + 1e-30));
    }
    EXPECT_GT (median (correlations), 0.9);

    const double scale[] { 261.63, 293.66, 329.63, 349.23, 392.0, 440.0, 493.88, 523.25 };
    const auto sung = testsignals::scalePhrase (rate, count);
    const auto output = wetLeft (sung, rate, 64, 13, 1);
    const auto noteLength = static_cast<size_t> (rate / 4), length = static_cast<size_t> (0.1 * rate);
    for (size_t note = 1; (note + 1) * noteLength + latency < sung.size(); ++note)
    {
        const double f0 = scale[note % 8];
        const size_t from = note * noteLength + latency;
        const double leak = tonemeasure::magnitudeAt (output, from, length, rate, f0);
        const double shifted = tonemeasure::magnitudeAt (output, from, length, rate, f0 * semitoneRatio (7));
        EXPECT_GT (20.0 * std::log10 (shifted / leak), 30.0) << "note " << note;
    }
}

// An interval change ("+4" to "+7") lays the grains at the new spacing from
// the next grain on: from 20 ms after the change reaches the output, over
// every 20 ms, the kept voice is about as loud as one at "+7" all along (an
// envelope swap once fell to under half for 80 ms here).
TEST (GrainVoice, AnIntervalChangeKeepsTheLevel)
{
    const double rate = 44100.0;
    const auto input = testsignals::scalePhrase (rate, static_cast<int> (1.6 * rate));
    const auto latency = static_cast<size_t> (voiceLatency (rate));
    const auto window = static_cast<size_t> (0.02 * rate);
    std::vector<double> outputs[2];
    for (const int changes : { 0, 1 })
    {
        ChoiceLists lists;
        PitchEngine engine;
        engine.setup (rate, nullptr, lists);
        const enginetest::EngineRun run (engine, input, 64, rate,
                                         { enginetest::setParameter (0.0, BlendIndex, 1.0f),
                                           enginetest::setParameter (0.0, PitchIndex, changes ? 10.0f : 13.0f),
                                           enginetest::setParameter (0.0, FormantsIndex, 1.0f),
                                           enginetest::setParameter (1.15, PitchIndex, 13.0f) });
        outputs[changes] = run.left;
    }
    for (size_t at = static_cast<size_t> (1.17 * rate); at + window + latency <= input.size(); at += window)
    {
        double steady = 0.0, changed = 0.0;
        for (size_t n = at + latency; n < at + latency + window; ++n)
        {
            steady += outputs[0][n] * outputs[0][n];
            changed += outputs[1][n] * outputs[1][n];
        }
        EXPECT_NEAR (std::sqrt (changed / steady), 1.0, 0.2) << "at " << static_cast<double> (at) / rate << " s";
    }
}
} // namespace

namespace
{
struct StepCase
{
    const char* input;
    int pitchChoice;
    int semitones;
};

// Per 10 ms block, the largest of `measure` over it and the three blocks
// either side: the steepest step, or the peak, within about 30 ms.
template <typename Measure>
std::vector<double> largestAround (const std::vector<double>& x, size_t block, Measure measure)
{
    const size_t blocks = x.size() / block;
    std::vector<double> own (blocks, 0.0), around (blocks, 0.0);
    for (size_t n = 0; n + 1 < blocks * block; ++n)
        own[n / block] = std::max (own[n / block], measure (x, n));
    for (size_t b = 0; b < blocks; ++b)
        for (size_t a = b > 3 ? b - 3 : 0; a < std::min (blocks, b + 4); ++a)
            around[b] = std::max (around[b], own[a]);
    return around;
}

double stepAt (const std::vector<double>& x, size_t n)
{
    return std::fabs (x[n + 1] - x[n]);
}

double magnitudeAt (const std::vector<double>& x, size_t n)
{
    return std::fabs (x[n]);
}
} // namespace

// The kept voice lays the input's own waveform: no sample of it steps
// further than the input's steepest within 30 ms, scaled by how much louder
// its peaks stand there (grains of a smooth wave laid an octave up add to
// twice its height), and by the ratio where the shifted voice, which
// shortens the waveform, sounds with it. Kept all along and switched to
// and fro every 150 ms, over notes after rests and a low voice's pulses, up
// and down. A step is a click; a grain cut short or a fade restarted where
// it stood would step.
TEST (GrainVoice, NoStepSteeperThanTheInputs)
{
    const double rate = 44100.0;
    std::vector<size_t> noteStarts;
    const auto sung = testsignals::sungNotes (rate, noteStarts);
    const auto low = syntheticvowel::vowel (100.0, rate, static_cast<int> (2.0 * rate));
    const auto latency = static_cast<size_t> (voiceLatency (rate));
    const auto block = static_cast<size_t> (0.01 * rate);
    for (const StepCase c : { StepCase { "sung", 30, -12 }, StepCase { "sung", 25, -7 }, StepCase { "sung", 13, 7 }, StepCase { "sung", 18, 12 },
                              StepCase { "low", 30, -12 }, StepCase { "low", 25, -7 }, StepCase { "low", 13, 7 }, StepCase { "low", 18, 12 } })
    {
        const auto& input = std::string (c.input) == "sung" ? sung : low;
        const auto steepest = largestAround (input, block, stepAt);
        const auto inputPeak = largestAround (input, block, magnitudeAt);
        for (const double switchSeconds : { 0.0, 0.15 })
        {
            SCOPED_TRACE (testing::Message() << c.input << ", " << c.semitones << " semitones, switching every " << switchSeconds << " s");
            const auto left = keptSwitching (input, rate, c.pitchChoice, switchSeconds);
            const std::vector<double> output (left.begin() + static_cast<std::ptrdiff_t> (latency), left.end());
            const auto outputPeak = largestAround (output, block, magnitudeAt);
            const double shortening = std::max (1.0, semitoneRatio (c.semitones));
            double worst = 0.0;
            size_t worstAt = 0;
            for (size_t n = 0; n / block < outputPeak.size(); ++n)
            {
                const size_t b = n / block;
                const double louder = std::max (1.0, outputPeak[b] / std::max (inputPeak[b], 1e-3));
                const double ratio = stepAt (output, n) / std::max (shortening * louder * steepest[b], 1e-3);
                if (ratio > worst)
                {
                    worst = ratio;
                    worstAt = n;
                }
            }
            EXPECT_LT (worst, 1.25) << "at " << static_cast<double> (worstAt + latency) / rate << " s";
        }
    }
}
// A voice's pulses an octave up stand no higher than the shifted voice's
// and sound not much louder: a man's to a boy's range, as synthetic vowels.
// Grains reaching a whole period either side once added the waveform half a
// period after each pulse onto the next from two neighbours: at 130 and
// 170 Hz the peaks stood 2.5 to 2.9 dB over the shifted voice's and the
// level 4 to 4.6 dB over it.
TEST (GrainVoice, AnOctaveUpStandsNoHigherThanTheShiftedVoice)
{
    const double rate = 44100.0;
    for (const double f0 : { 100.0, 130.0, 170.0, 220.0 })
    {
        SCOPED_TRACE (testing::Message() << f0 << " Hz");
        const auto input = syntheticvowel::vowel (f0, rate, static_cast<int> (1.5 * rate));
        double power[2] {}, peak[2] {};
        for (const int kept : { 0, 1 })
        {
            const auto left = wetLeft (input, rate, 256, 18, kept);
            for (size_t n = input.size() / 4; n < input.size(); ++n)
            {
                power[kept] += left[n] * left[n];
                peak[kept] = std::max (peak[kept], std::fabs (left[n]));
            }
        }
        EXPECT_LT (20.0 * std::log10 (peak[1] / peak[0]), 1.5);
        EXPECT_LT (10.0 * std::log10 (power[1] / power[0]), 3.0);
    }
}
// A breathy vowel (a sung /a/ with noise 30 dB under it) keeps its highs a
// few semitones up: its share of power above 6 kHz stays within 3 dB of the
// input's. Grains that blended each period with the next averaged the
// breath of the two away: 3.9 to 4.3 dB darker at +1, +2 and +4.
TEST (GrainVoice, ABreathyVoiceKeepsItsHighsAFewSemitonesUp)
{
    const double rate = 44100.0;
    auto input = syntheticvowel::vowel (200.0, rate, static_cast<int> (1.5 * rate));
    const auto breath = testsignals::whiteNoise (static_cast<int> (input.size()));
    for (size_t n = 0; n < input.size(); ++n)
        input[n] += 0.02 * breath[n];
    const auto highShareDb = [rate] (const std::vector<double>& x, size_t from)
    {
        std::vector<std::complex<double>> bins (32768);
        for (size_t n = 0; n < bins.size(); ++n)
            bins[n] = x[from + n] * (0.5 - 0.5 * std::cos (2.0 * testsignals::pi * static_cast<double> (n) / static_cast<double> (bins.size())));
        tonemeasure::fft (bins);
        double high = 0.0, all = 0.0;
        for (size_t k = 1; k < bins.size() / 2; ++k)
        {
            all += std::norm (bins[k]);
            if (static_cast<double> (k) * rate / static_cast<double> (bins.size()) > 6000.0)
                high += std::norm (bins[k]);
        }
        return 10.0 * std::log10 (high / all);
    };
    const auto from = static_cast<size_t> (0.2 * rate);
    const double inputShare = highShareDb (input, from);
    for (const int pitchChoice : { 7, 8, 10 })
    {
        SCOPED_TRACE (testing::Message() << "pitch choice " << pitchChoice);
        const auto output = wetLeft (input, rate, 256, pitchChoice, 1);
        EXPECT_NEAR (highShareDb (output, from + static_cast<size_t> (voiceLatency (rate))), inputShare, 3.0);
    }
}
