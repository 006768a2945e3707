#pragma once

#include "PitchTraces.h"

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

// Where the picture puts a time and a note: time across, one grid row per
// semitone, two rows of room above and below the notes the traces mostly
// hold. The title and the legend take the two lines above the notes.
struct PlotGeometry
{
    static constexpr int width = 1200;
    static constexpr int height = 640;
    static constexpr int left = 56;
    static constexpr int right = 16;
    static constexpr int top = 52;
    static constexpr int bottom = 32;

    double seconds = 1.0;
    int lowestNote = 48;
    int highestNote = 84;

    float xFor (double time) const;
    // The middle of the note's row.
    float yFor (double midiNote) const;
    float rowHeight() const;
};

// The readings of each voice of a render, one recorder each; the input's
// pitch is drawn from the first.
using VoiceReadings = std::vector<std::vector<PitchReading>>;

// The rows span the notes of the readings drawn but for the highest and the
// lowest hundredth of them, and reach at most two octaves either way from
// their middle note: on a real take an octave error the detector holds for a
// few blocks would otherwise stretch the rows from G0 to F#9 and squeeze the
// notes sung into a band. The traces leave out lone readings,
// which are onsets and noise.
PlotGeometry plotGeometryFor (const VoiceReadings& voices, double seconds);

// A setting changed during the render, drawn as a line across the notes.
struct PlotMark
{
    double seconds = 0.0;
    std::string label; // "pitch=5th", or "blend=0, key=G" for changes in one block
};

// From `seconds` on, until the next span, the scale of the major key on
// `tonic` (a pitch class, C = 0) is shaded.
struct KeySpan
{
    double seconds = 0.0;
    int tonic = 0;
};

// A key held on the MIDI keyboard, drawn as a bar on its row.
struct HeldKey
{
    double from = 0.0, to = 0.0;
    int note = 60;
};

struct PlotDescription
{
    std::string title; // the settings at the start, in one line
    std::vector<KeySpan> keys; // in time order; none for no shading
    std::vector<PlotMark> marks; // in time order
    // Each voice's "Pitch", for the legend; one voice needs none.
    std::vector<std::string> voices;
    std::vector<HeldKey> heldKeys;
};

// Trace colours, for the picture and for whoever checks it: the output of
// the first voice is orange, of the others green, red, brown, teal and grey,
// again from orange after the sixth.
inline const juce::Colour inputTraceColour { 0xff1f6fd0 };
inline const juce::Colour outputTraceColour { 0xffe8590c };
juce::Colour voiceTraceColour (size_t voice);
inline const juce::Colour changeMarkColour { 0xff7a3fb0 };
inline const juce::Colour scaleRowColour { 0xffeef3e8 };
inline const juce::Colour tonicRowColour { 0xffd9e6d0 };
inline const juce::Colour heldKeyColour { 0x59868e96 };

juce::Image drawPitchPlot (const VoiceReadings& voices, const PlotGeometry& geometry, const PlotDescription& description);

// The picture as a PNG file beside its target, which it replaces only on
// commit, so the plot and the audio appear together or not at all.
class PlotFile
{
public:
    // Throws an I/O error with the reason when the picture cannot be written.
    PlotFile (const juce::Image& picture, const juce::File& target);

    // Moves the picture over the target.
    void commit();

private:
    juce::File target;
    juce::TemporaryFile temporary;
};
