#pragma once

#include "PitchTraces.h"

#include <juce_graphics/juce_graphics.h>

#include <string>
#include <vector>

// Where the picture puts a time and a note: time across, one grid row per
// semitone, two rows of room above and below the notes the traces hold.
struct PlotGeometry
{
    static constexpr int width = 1200;
    static constexpr int height = 640;
    static constexpr int left = 56;
    static constexpr int right = 16;
    static constexpr int top = 36;
    static constexpr int bottom = 32;

    double seconds = 1.0;
    int lowestNote = 48;
    int highestNote = 84;

    float xFor (double time) const;
    // The middle of the note's row.
    float yFor (double midiNote) const;
    float rowHeight() const;
};

// The outermost twentieth of the readings at either end is left out of the
// range, so a stray octave error does not squash the picture.
PlotGeometry plotGeometryFor (const std::vector<PitchReading>& readings, double seconds);

// A setting changed during the render, drawn as a line across the notes.
struct PlotMark
{
    double seconds = 0.0;
    std::string label; // "pitch=5th", or "blend=0, key=G" for changes in one block
};

struct PlotDescription
{
    std::string title; // the settings at the start, in one line
    int keyTonic = 0; // pitch class of the key's major tonic at the start, C = 0
    std::vector<PlotMark> marks; // in time order
};

// Trace colours, for the picture and for whoever checks it.
inline const juce::Colour inputTraceColour { 0xff1f6fd0 };
inline const juce::Colour outputTraceColour { 0xffe8590c };
inline const juce::Colour changeMarkColour { 0xff7a3fb0 };

juce::Image drawPitchPlot (const std::vector<PitchReading>& readings, const PlotGeometry& geometry, const PlotDescription& description);

// Writes the picture as PNG; throws an I/O error when it cannot.
void writePitchPlot (const juce::Image& picture, const juce::File& target);
