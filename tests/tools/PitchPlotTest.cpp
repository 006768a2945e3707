// The --plot picture's rows and shading, from readings made up here.

#include "render/PitchPlot.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
double hzOf (double midiNote)
{
    return 440.0 * std::pow (2.0, (midiNote - 69.0) / 12.0);
}

// One reading per block for each (input, output) pair of notes; 0 is no pitch.
std::vector<PitchReading> readingsOf (const std::vector<std::pair<double, double>>& notes)
{
    std::vector<PitchReading> readings;
    for (const auto& [input, output] : notes)
        readings.push_back ({ 0.01 * (double) (readings.size() + 1), input > 0.0 ? hzOf (input) : 0.0, output > 0.0 ? hzOf (output) : 0.0 });
    return readings;
}

bool holdsColour (const juce::Image& picture, juce::Colour colour)
{
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt (x, y) == colour)
                return true;
    return false;
}
} // namespace

// The rows reach two past the lowest and highest note drawn, however far
// from the rest; a lone reading is not drawn and moves nothing.
TEST (PitchPlot, RowsCoverEveryReadingDrawn)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<double, double>> notes;
        int lowest, highest;
    };
    const Case cases[] = {
        { "an octave down from E2", { { 40, 28 }, { 40, 28 }, { 40, 28.2 }, { 40, 27.9 } }, 26, 42 },
        { "a third up from C4", { { 60, 64 }, { 60, 64 }, { 60, 64 } }, 58, 66 },
        { "a lone stray far above", { { 60, 64 }, { 60, 64 }, { 60, 125 }, { 60, 64 }, { 60, 64 } }, 58, 66 },
        { "a stray held for two blocks", { { 60, 64 }, { 60, 125 }, { 60, 125 }, { 60, 64 } }, 58, 127 },
        { "an input note after silence", { { 0, 0 }, { 0, 0 }, { 45, 0 }, { 45, 0 } }, 43, 47 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto geometry = plotGeometryFor ({ readingsOf (c.notes) }, 1.0);
        EXPECT_EQ (geometry.lowestNote, c.lowest);
        EXPECT_EQ (geometry.highestNote, c.highest);
    }
}

// The key's scale is shaded, with its legend, only where a key is given.
TEST (PitchPlot, ShadesAScaleOnlyForAKey)
{
    const auto readings = readingsOf ({ { 60, 64 }, { 60, 64 }, { 62, 65 }, { 62, 65 } });
    const auto geometry = plotGeometryFor ({ readings }, 1.0);
    for (const auto tonic : { std::optional<int> {}, std::optional<int> { 7 } })
    {
        SCOPED_TRACE (tonic.value_or (-1));
        const auto picture = drawPitchPlot ({ readings }, geometry, { "title", tonic, {}, {} });
        EXPECT_EQ (holdsColour (picture, scaleRowColour), tonic.has_value());
        EXPECT_EQ (holdsColour (picture, tonicRowColour), tonic.has_value());
    }
}

// Each voice's output in its own colour, the first in the one a single
// voice takes; the rows reach every voice's notes.
TEST (PitchPlot, EachVoiceInItsOwnColour)
{
    const VoiceReadings voices = { readingsOf ({ { 60, 64 }, { 60, 64 }, { 60, 64 } }), readingsOf ({ { 60, 67 }, { 60, 67 }, { 60, 67 } }),
                                   readingsOf ({ { 60, 72 }, { 60, 72 }, { 60, 72 } }) };
    const auto geometry = plotGeometryFor (voices, 1.0);
    EXPECT_EQ (geometry.lowestNote, 58);
    EXPECT_EQ (geometry.highestNote, 74);
    const auto picture = drawPitchPlot (voices, geometry, { "title", std::nullopt, {}, { "+4", "+7", "+12" } });
    EXPECT_EQ (voiceTraceColour (0), outputTraceColour);
    for (size_t v = 0; v < voices.size(); ++v)
    {
        SCOPED_TRACE (v);
        EXPECT_TRUE (holdsColour (picture, voiceTraceColour (v)));
        for (size_t other = 0; other < v; ++other)
            EXPECT_NE (voiceTraceColour (v), voiceTraceColour (other));
    }
}
