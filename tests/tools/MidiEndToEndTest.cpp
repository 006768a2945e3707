// Playing the keyboard modes from a MIDI file through the renderer: a steady
// A3 sung into the plug-in, keys and the pitch wheel steering the output.

#include "MidiFiles.h"
#include "PitchMeasure.h"
#include "TestAudio.h"
#include "ToolRunner.h"

#include "engine/VoiceLatency.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using juce::MidiMessage;

constexpr double sampleRate = 44100.0;
constexpr double toneFrequency = 220.0;
const size_t voiceDelay = static_cast<size_t> (voiceLatency (sampleRate));
constexpr double settleSeconds = 0.15;

// What should be heard from `from` seconds until the next stretch starts.
struct Stretch
{
    double from;
    double expectedNote;
};

WavAudio steadyTone (double seconds)
{
    WavAudio audio;
    audio.sampleRate = sampleRate;
    std::vector<float> samples ((size_t) (seconds * sampleRate));
    for (size_t k = 0; k < samples.size(); ++k)
    {
        const double phase = 6.283185307179586 * toneFrequency * (double) k / sampleRate;
        samples[k] = (float) (0.3 * (std::sin (phase) + 0.5 * std::sin (2 * phase) + 0.25 * std::sin (3 * phase)));
    }
    audio.channels.push_back (std::move (samples));
    return audio;
}

struct MidiRenderFixture : ::testing::Test
{
    // Renders the tone with the given MIDI events and options; returns its channel.
    std::vector<float> render (const std::vector<TimedMessage>& events, std::vector<std::string> options, double seconds)
    {
        writeInput (folder.path ("tone.wav"), steadyTone (seconds));
        writeMidiFile (folder.path ("keys.mid"), { events });
        // The host's timing, in which the voice arrives voiceDelay late.
        for (const auto& argument : { std::string ("--host-timing"), std::string ("--blend"), std::string ("1"),
                                      std::string ("--midi"), folder.path ("keys.mid"),
                                      folder.path ("tone.wav"), folder.path ("out.wav") })
            options.push_back (argument);
        const auto result = runProgram (QUINTALOOM_RENDER, options);
        EXPECT_EQ (result.exitCode, 0) << result.standardError;
        return readOutput (folder.path ("out.wav")).channels.at (0);
    }

    // The median note of each stretch, after the voice has caught up.
    static std::vector<double> heardNotes (const std::vector<float>& output, const std::vector<Stretch>& stretches, double seconds)
    {
        std::vector<double> notes;
        for (size_t i = 0; i < stretches.size(); ++i)
        {
            const double end = i + 1 < stretches.size() ? stretches[i + 1].from : seconds;
            const size_t begin = (size_t) ((stretches[i].from + settleSeconds) * sampleRate) + voiceDelay;
            notes.push_back (midiNoteOf (medianFrequency (output, begin, (size_t) (end * sampleRate) + voiceDelay, sampleRate)));
        }
        return notes;
    }

    ScratchFolder folder;
};

double pitchClassDistance (double a, double b)
{
    const double d = std::fmod (std::fabs (a - b), 12.0);
    return std::min (d, 12.0 - d);
}
} // namespace

TEST_F (MidiRenderFixture, ForceModeMovesTheToneOntoEachHeldKey)
{
    const double seconds = 1.6;
    const std::vector<TimedMessage> keys = {
        { 0.05, MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
        { 0.55, MidiMessage::noteOff (1, 60) }, { 0.55, MidiMessage::noteOn (1, 64, (juce::uint8) 100) },
        { 1.05, MidiMessage::noteOff (1, 64) }, { 1.05, MidiMessage::noteOn (1, 67, (juce::uint8) 100) },
    };
    const std::vector<Stretch> stretches = { { 0.05, 0 }, { 0.55, 4 }, { 1.05, 7 } };

    const auto output = render (keys, { "--function-mode", "Keyboard-Force Mode" }, seconds);
    const auto heard = heardNotes (output, stretches, seconds);
    for (size_t i = 0; i < stretches.size(); ++i)
        EXPECT_LT (pitchClassDistance (heard[i], stretches[i].expectedNote), 0.3)
            << "stretch " << i << " heard MIDI note " << heard[i];
}

// A3 moved by the played pitch class (C 0, E +4), then by the wheel's +-2.
TEST_F (MidiRenderFixture, ModuModeMovesByThePlayedClassAndTheWheelBends)
{
    const double seconds = 1.65;
    const std::vector<TimedMessage> keys = {
        { 0.05, MidiMessage::noteOn (1, 48, (juce::uint8) 100) },
        { 0.45, MidiMessage::noteOff (1, 48) }, { 0.45, MidiMessage::noteOn (1, 64, (juce::uint8) 100) },
        { 0.85, MidiMessage::pitchWheel (1, 16383) },
        { 1.25, MidiMessage::pitchWheel (1, 0) },
    };
    const std::vector<Stretch> stretches = { { 0.05, 57 }, { 0.45, 61 }, { 0.85, 63 }, { 1.25, 59 } };

    const auto output = render (keys, { "--function-mode", "keyboard-modu mode", "--pitch", "0" }, seconds);
    const auto heard = heardNotes (output, stretches, seconds);
    for (size_t i = 0; i < stretches.size(); ++i)
        EXPECT_NEAR (heard[i], stretches[i].expectedNote, 0.2) << "stretch " << i;
}
