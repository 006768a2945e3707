#include "PitchPlot.h"

#include "ToolError.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* typeface = "DejaVu Sans";
constexpr int plotMarginRows = 2;
constexpr int majorScaleSteps[] = { 0, 2, 4, 5, 7, 9, 11 };
const char* const noteNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

double midiNoteOf (double hz)
{
    return 69.0 + 12.0 * std::log2 (hz / 440.0);
}

int pitchClassOf (int midiNote)
{
    return ((midiNote % 12) + 12) % 12;
}

// A reading is drawn when the one before or after it on the same trace lies
// within a semitone of it: a lone reading elsewhere is a detector catching
// an onset or a noise, not a note.
bool isDrawn (const std::vector<PitchReading>& readings, size_t i, double PitchReading::*hz)
{
    if (readings[i].*hz <= 0.0)
        return false;
    const double note = midiNoteOf (readings[i].*hz);
    const auto near = [&] (size_t j) { return readings[j].*hz > 0.0 && std::abs (midiNoteOf (readings[j].*hz) - note) <= 1.0; };
    return (i > 0 && near (i - 1)) || (i + 1 < readings.size() && near (i + 1));
}

bool inScale (int midiNote, int tonic)
{
    const int step = pitchClassOf (midiNote - tonic);
    return std::find (std::begin (majorScaleSteps), std::end (majorScaleSteps), step) != std::end (majorScaleSteps);
}

std::string noteName (int midiNote)
{
    return std::string (noteNames[pitchClassOf (midiNote)]) + std::to_string (midiNote / 12 - 1);
}

void drawRows (juce::Graphics& g, const PlotGeometry& geometry, std::optional<int> tonic)
{
    const float plotLeft = (float) PlotGeometry::left;
    const float plotWidth = (float) (PlotGeometry::width - PlotGeometry::left - PlotGeometry::right);
    const float rowHeight = geometry.rowHeight();
    g.setFont (juce::Font (typeface, juce::jmin (12.0f, rowHeight), juce::Font::plain));
    for (int note = geometry.lowestNote; note <= geometry.highestNote; ++note)
    {
        const float rowTop = geometry.yFor (note) - rowHeight / 2.0f;
        if (tonic && inScale (note, *tonic))
        {
            g.setColour (pitchClassOf (note - *tonic) == 0 ? tonicRowColour : scaleRowColour);
            g.fillRect (plotLeft, rowTop, plotWidth, rowHeight);
        }
        g.setColour (juce::Colour (pitchClassOf (note) == 0 ? 0xff9a9a9a : 0xffdadada));
        g.drawHorizontalLine ((int) std::lround (rowTop + rowHeight), plotLeft, plotLeft + plotWidth);
        g.setColour (juce::Colours::black);
        g.drawText (noteName (note), 0, (int) rowTop, PlotGeometry::left - 6, (int) std::ceil (rowHeight),
                    juce::Justification::centredRight);
    }
}

void drawTimeAxis (juce::Graphics& g, const PlotGeometry& geometry)
{
    const int axisTop = PlotGeometry::height - PlotGeometry::bottom;
    const double step = geometry.seconds > 20.0 ? 5.0 : geometry.seconds > 5.0 ? 1.0 : 0.5;
    g.setFont (juce::Font (typeface, 12.0f, juce::Font::plain));
    for (double t = 0.0; t <= geometry.seconds + 1e-9; t += step)
    {
        const int x = (int) std::lround (geometry.xFor (t));
        g.setColour (juce::Colour (0xffbdbdbd));
        g.drawVerticalLine (x, (float) PlotGeometry::top, (float) axisTop);
        g.setColour (juce::Colours::black);
        g.drawText (juce::String (t, 1) + " s", x - 30, axisTop + 4, 60, 16, juce::Justification::centred);
    }
}

void drawMarkLines (juce::Graphics& g, const PlotGeometry& geometry, const std::vector<PlotMark>& marks)
{
    g.setColour (changeMarkColour);
    for (const auto& mark : marks)
    {
        const float x = geometry.xFor (mark.seconds);
        g.drawLine (x, (float) PlotGeometry::top, x, (float) (PlotGeometry::height - PlotGeometry::bottom), 1.5f);
    }
}

// Each label goes right of its line at the top of the notes, on a pale
// ground so the traces do not hide it; one that would run into the next
// mark or off the picture is left out rather than overlap.
void drawMarkLabels (juce::Graphics& g, const PlotGeometry& geometry, const std::vector<PlotMark>& marks)
{
    const juce::Font font (typeface, 12.0f, juce::Font::plain);
    g.setFont (font);
    const float plotRight = (float) (PlotGeometry::width - PlotGeometry::right);
    for (size_t i = 0; i < marks.size(); ++i)
    {
        const float left = geometry.xFor (marks[i].seconds) + 3.0f;
        const float room = (i + 1 < marks.size() ? geometry.xFor (marks[i + 1].seconds) - 2.0f : plotRight) - left;
        const float width = font.getStringWidthFloat (marks[i].label) + 4.0f;
        if (width > room)
            continue;
        const juce::Rectangle<float> area (left, (float) PlotGeometry::top + 2.0f, width, 16.0f);
        g.setColour (juce::Colours::white.withAlpha (0.85f));
        g.fillRect (area);
        g.setColour (changeMarkColour);
        g.drawText (marks[i].label, area, juce::Justification::centred);
    }
}

void drawTrace (juce::Graphics& g, const std::vector<PitchReading>& readings, const PlotGeometry& geometry,
                double PitchReading::*hz, juce::Colour colour)
{
    g.setColour (colour);
    const float lowest = geometry.yFor (geometry.lowestNote - 0.5);
    const float highest = geometry.yFor (geometry.highestNote + 0.5);
    for (size_t i = 0; i < readings.size(); ++i)
    {
        if (! isDrawn (readings, i, hz))
            continue;
        const float y = geometry.yFor (midiNoteOf (readings[i].*hz));
        if (y > lowest || y < highest)
            continue;
        g.fillEllipse (geometry.xFor (readings[i].seconds) - 2.0f, y - 2.0f, 4.0f, 4.0f);
    }
}

void drawTitle (juce::Graphics& g, const std::string& title)
{
    g.setColour (juce::Colours::black);
    g.setFont (juce::Font (typeface, 14.0f, juce::Font::plain));
    g.drawText (title, PlotGeometry::left, 4, PlotGeometry::width - PlotGeometry::left - PlotGeometry::right, 20,
                juce::Justification::centredLeft);
}

// One entry of the legend at `left`, its mark then its text; returns where
// the next one starts.
float drawLegendEntry (juce::Graphics& g, float left, juce::Colour colour, bool dot, const juce::String& text)
{
    constexpr float top = 26.0f, height = 20.0f;
    g.setColour (colour);
    if (dot)
        g.fillEllipse (left, top + 6.0f, 8.0f, 8.0f);
    else
    {
        g.fillRect (left - 2.0f, top + 3.0f, 12.0f, 14.0f);
        g.setColour (juce::Colours::grey);
        g.drawRect (left - 2.0f, top + 3.0f, 12.0f, 14.0f, 1.0f);
    }
    g.setColour (dot ? colour : juce::Colours::black);
    const float width = g.getCurrentFont().getStringWidthFloat (text) + 4.0f;
    g.drawText (text, juce::Rectangle<float> (left + 14.0f, top, width, height), juce::Justification::centredLeft);
    return left + 14.0f + width + 18.0f;
}

void drawLegend (juce::Graphics& g, const PlotDescription& description)
{
    g.setFont (juce::Font (typeface, 13.0f, juce::Font::plain));
    float left = (float) PlotGeometry::left;
    left = drawLegendEntry (g, left, inputTraceColour, true, "input (detected)");
    if (description.voices.size() < 2)
        left = drawLegendEntry (g, left, outputTraceColour, true, "output (measured)");
    else
        for (size_t v = 0; v < description.voices.size(); ++v)
            left = drawLegendEntry (g, left, voiceTraceColour (v), true, "output " + juce::String (description.voices[v]));
    if (! description.keyTonic)
        return;
    left = drawLegendEntry (g, left, scaleRowColour, false, "the key's scale");
    drawLegendEntry (g, left, tonicRowColour, false, "its tonic");
}
} // namespace

float PlotGeometry::rowHeight() const
{
    return (float) (height - top - bottom) / (float) (highestNote - lowestNote + 1);
}

float PlotGeometry::xFor (double time) const
{
    return (float) left + (float) (time / seconds) * (float) (width - left - right);
}

float PlotGeometry::yFor (double midiNote) const
{
    return (float) top + (float) (highestNote + 0.5 - midiNote) * rowHeight();
}

PlotGeometry plotGeometryFor (const VoiceReadings& voices, double seconds)
{
    std::vector<double> notes;
    const auto keepDrawn = [&notes] (const std::vector<PitchReading>& readings, double PitchReading::*hz)
    {
        for (size_t i = 0; i < readings.size(); ++i)
            if (isDrawn (readings, i, hz))
                notes.push_back (midiNoteOf (readings[i].*hz));
    };
    keepDrawn (voices.front(), &PitchReading::inputHz);
    for (const auto& voice : voices)
        keepDrawn (voice, &PitchReading::outputHz);
    PlotGeometry geometry;
    geometry.seconds = std::max (seconds, 0.1);
    if (notes.empty())
        return geometry;
    const auto [low, high] = std::minmax_element (notes.begin(), notes.end());
    geometry.lowestNote = (int) std::lround (*low) - plotMarginRows;
    geometry.highestNote = (int) std::lround (*high) + plotMarginRows;
    return geometry;
}

juce::Colour voiceTraceColour (size_t voice)
{
    static const juce::Colour colours[] = { outputTraceColour, juce::Colour (0xff2f9e44), juce::Colour (0xffc92a2a),
                                            juce::Colour (0xff8d5524), juce::Colour (0xff0c8599), juce::Colour (0xff5c5f66) };
    return colours[voice % std::size (colours)];
}

juce::Image drawPitchPlot (const VoiceReadings& voices, const PlotGeometry& geometry, const PlotDescription& description)
{
    juce::Image picture (juce::Image::RGB, PlotGeometry::width, PlotGeometry::height, true);
    juce::Graphics g (picture);
    g.fillAll (juce::Colours::white);
    drawRows (g, geometry, description.keyTonic);
    drawTimeAxis (g, geometry);
    drawMarkLines (g, geometry, description.marks);
    drawTrace (g, voices.front(), geometry, &PitchReading::inputHz, inputTraceColour);
    for (size_t v = 0; v < voices.size(); ++v)
        drawTrace (g, voices[v], geometry, &PitchReading::outputHz, voiceTraceColour (v));
    drawMarkLabels (g, geometry, description.marks);
    drawTitle (g, description.title);
    drawLegend (g, description);
    return picture;
}

PlotFile::PlotFile (const juce::Image& picture, const juce::File& targetFile) : target (targetFile), temporary (targetFile)
{
    juce::FileOutputStream stream (temporary.getFile());
    juce::PNGImageFormat png;
    if (! stream.openedOk())
        throw ioError ("cannot write the plot " + target.getFullPathName().toStdString() + ": "
                       + stream.getStatus().getErrorMessage().toStdString());
    if (! png.writeImageToStream (picture, stream) || (stream.flush(), stream.getStatus().failed()))
        throw ioError ("cannot write the plot " + target.getFullPathName().toStdString() + " (disk full?)");
}

void PlotFile::commit()
{
    if (! temporary.overwriteTargetFileWithTemporary())
        throw ioError ("cannot replace " + target.getFullPathName().toStdString());
}
