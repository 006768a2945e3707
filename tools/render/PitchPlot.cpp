#include "PitchPlot.h"

#include "ToolError.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* typeface = "DejaVu Sans";
constexpr int plotMarginRows = 2;
// The share of the readings at either end left out of the rows' span.
constexpr double strayShare = 0.01;
// No melody and its harmony reach further from their middle note than this;
// on speech or noise, stray readings do, more than strayShare of them.
constexpr double widestReach = 24.0;
// Below this a note name stops reading; rows narrower than it are labelled
// one in several.
constexpr float smallestLabel = 10.0f;
// Time labels stand at least this far apart.
constexpr float widestTimeLabel = 80.0f;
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

bool holdsAnyPitch (const VoiceReadings& voices)
{
    for (const auto& readings : voices)
        for (size_t i = 0; i < readings.size(); ++i)
            if (isDrawn (readings, i, &PitchReading::inputHz) || isDrawn (readings, i, &PitchReading::outputHz))
                return true;
    return false;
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

// Each key's scale over the time it holds, the tonic's rows darker.
void drawKeyShading (juce::Graphics& g, const PlotGeometry& geometry, const std::vector<KeySpan>& keys)
{
    const float rowHeight = geometry.rowHeight();
    for (size_t i = 0; i < keys.size(); ++i)
    {
        const float from = geometry.xFor (keys[i].seconds);
        const float to = geometry.xFor (i + 1 < keys.size() ? keys[i + 1].seconds : geometry.seconds);
        for (int note = geometry.lowestNote; note <= geometry.highestNote; ++note)
        {
            if (! inScale (note, keys[i].tonic))
                continue;
            g.setColour (pitchClassOf (note - keys[i].tonic) == 0 ? tonicRowColour : scaleRowColour);
            g.fillRect (from, geometry.yFor (note) - rowHeight / 2.0f, to - from, rowHeight);
        }
    }
}

// How many rows apart names stand so that each has room: a step that
// divides the octave, so the C rows always carry one.
int labelStep (float rowHeight)
{
    for (const int step : { 1, 2, 3, 4, 6 })
        if ((float) step * rowHeight >= smallestLabel)
            return step;
    return 12;
}

// Every row gets its line; where rows are too narrow for a readable name,
// only every few rows get one, the C rows among them.
void drawRows (juce::Graphics& g, const PlotGeometry& geometry)
{
    const float plotLeft = (float) PlotGeometry::left;
    const float plotWidth = (float) (PlotGeometry::width - PlotGeometry::left - PlotGeometry::right);
    const float rowHeight = geometry.rowHeight();
    const int labelEvery = labelStep (rowHeight);
    const float labelHeight = juce::jlimit (smallestLabel, 12.0f, rowHeight);
    g.setFont (juce::Font (typeface, labelHeight, juce::Font::plain));
    for (int note = geometry.lowestNote; note <= geometry.highestNote; ++note)
    {
        const float rowTop = geometry.yFor (note) - rowHeight / 2.0f;
        g.setColour (juce::Colour (pitchClassOf (note) == 0 ? 0xff9a9a9a : 0xffdadada));
        g.drawHorizontalLine ((int) std::lround (rowTop + rowHeight), plotLeft, plotLeft + plotWidth);
        if (pitchClassOf (note) % labelEvery != 0)
            continue;
        g.setColour (juce::Colours::black);
        const float middle = geometry.yFor (note);
        g.drawText (noteName (note), 0, (int) std::lround (middle - labelHeight / 2.0f), PlotGeometry::left - 6,
                    (int) std::ceil (labelHeight), juce::Justification::centredRight);
    }
}

// The shortest step between time labels that keeps them apart.
double timeStep (const PlotGeometry& geometry)
{
    const double pixelsPerSecond = (double) (geometry.xFor (1.0) - geometry.xFor (0.0));
    for (const double step : { 0.1, 0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 300.0, 600.0, 1800.0 })
        if (step * pixelsPerSecond >= widestTimeLabel)
            return step;
    return 3600.0;
}

// Seconds on a short take, minutes and seconds past a minute.
juce::String timeLabel (double seconds, double step, bool minutes)
{
    if (! minutes)
        return (step < 1.0 ? juce::String (seconds, step < 0.5 ? 2 : 1) : juce::String (std::lround (seconds))) + " s";
    const int whole = (int) std::lround (seconds);
    return juce::String (whole / 60) + ":" + juce::String (whole % 60).paddedLeft ('0', 2);
}

void drawTimeAxis (juce::Graphics& g, const PlotGeometry& geometry)
{
    const int axisTop = PlotGeometry::height - PlotGeometry::bottom;
    const double step = timeStep (geometry);
    g.setFont (juce::Font (typeface, 12.0f, juce::Font::plain));
    const auto halfLabel = (int) (widestTimeLabel / 2.0f);
    for (int k = 0; k * step <= geometry.seconds + 1e-9; ++k)
    {
        const int x = (int) std::lround (geometry.xFor (k * step));
        g.setColour (juce::Colour (0xffbdbdbd));
        g.drawVerticalLine (x, (float) PlotGeometry::top, (float) axisTop);
        g.setColour (juce::Colours::black);
        g.drawText (timeLabel (k * step, step, geometry.seconds >= 60.0), x - halfLabel, axisTop + 4, 2 * halfLabel, 16,
                    juce::Justification::centred);
    }
}

void drawHeldKeys (juce::Graphics& g, const PlotGeometry& geometry, const std::vector<HeldKey>& keys)
{
    g.setColour (heldKeyColour);
    const float rowHeight = geometry.rowHeight();
    for (const auto& key : keys)
        if (key.note >= geometry.lowestNote && key.note <= geometry.highestNote)
            g.fillRect (geometry.xFor (key.from), geometry.yFor (key.note) - rowHeight / 2.0f,
                        geometry.xFor (key.to) - geometry.xFor (key.from), rowHeight);
}

// A picture with no trace at all must not pass for a render of nothing
// much; it says why it is empty.
void drawNoPitchNote (juce::Graphics& g)
{
    g.setColour (juce::Colours::black);
    g.setFont (juce::Font (typeface, 16.0f, juce::Font::plain));
    g.drawText ("No pitch found: the input is silent, too quiet (below about -50 dBFS) or holds no steady note",
                PlotGeometry::left, PlotGeometry::top, PlotGeometry::width - PlotGeometry::left - PlotGeometry::right,
                PlotGeometry::height - PlotGeometry::top - PlotGeometry::bottom, juce::Justification::centred);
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
                double PitchReading::*hz, double PitchReading::*seconds, juce::Colour colour)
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
        g.fillEllipse (geometry.xFor (readings[i].*seconds) - 2.0f, y - 2.0f, 4.0f, 4.0f);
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
    left = drawLegendEntry (g, left, inputTraceColour, true, "input (measured)");
    if (description.voices.size() < 2)
        left = drawLegendEntry (g, left, outputTraceColour, true, "output (measured)");
    else
        for (size_t v = 0; v < description.voices.size(); ++v)
            left = drawLegendEntry (g, left, voiceTraceColour (v), true, "output " + juce::String (description.voices[v]));
    if (! description.heldKeys.empty())
        left = drawLegendEntry (g, left, heldKeyColour, false, "MIDI keys held");
    if (description.keys.empty())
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
    std::sort (notes.begin(), notes.end());
    const auto stray = (size_t) (strayShare * (double) notes.size());
    const double middle = notes[notes.size() / 2];
    // Tukey's fences: readings further than one and a half times the middle
    // half's spread beyond it are strays, however many there are.
    const double lowerQuarter = notes[notes.size() / 4];
    const double upperQuarter = notes[notes.size() * 3 / 4];
    const double fence = 1.5 * (upperQuarter - lowerQuarter);
    const double lowest = std::max ({ notes[stray], middle - widestReach, lowerQuarter - fence });
    const double highest = std::min ({ notes[notes.size() - 1 - stray], middle + widestReach, upperQuarter + fence });
    geometry.lowestNote = (int) std::lround (lowest) - plotMarginRows;
    geometry.highestNote = (int) std::lround (highest) + plotMarginRows;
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
    drawKeyShading (g, geometry, description.keys);
    drawRows (g, geometry);
    drawTimeAxis (g, geometry);
    drawHeldKeys (g, geometry, description.heldKeys);
    drawMarkLines (g, geometry, description.marks);
    drawTrace (g, voices.front(), geometry, &PitchReading::inputHz, &PitchReading::seconds, inputTraceColour);
    for (size_t v = 0; v < voices.size(); ++v)
        drawTrace (g, voices[v], geometry, &PitchReading::outputHz, &PitchReading::outputSeconds, voiceTraceColour (v));
    if (! holdsAnyPitch (voices))
        drawNoPitchNote (g);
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
